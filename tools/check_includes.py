#!/usr/bin/env python3
"""Fails when a source or header of ours uses a library name it does not include.

  check_includes.py --qt-include-dir DIR [--stamp FILE] [--fix] ROOT FOLDER...

Checks every .cpp and .h under ROOT/FOLDER. Unity batches and precompiled
headers hand a source the headers of other sources, so a compiler run cannot
find a missing include; this check judges each file by its own text. A file
that uses

  - a Qt class (QFoo, which has a header <QFoo> in DIR's module folders), a
    Qt function with a header of its own (qRgb, qApp, ...), a pointer to a Qt
    class that a header of ours only declares (a dialog form's QPushButton*
    member, dereferenced or passed on), or the Qt namespace (Qt::); the code
    of a fragment it includes (.inc) counts as its own;
  - a standard-library name (std::vector, memcpy, uint32_t, ...; the table
    below, by header);
  - a GoogleTest or Google Benchmark name;
  - a name our headers declare at namespace scope (a class, function,
    variable, constant, enumerator, alias or macro; tools/project_declarations.py),
    looked for in the namespaces the compiler would look in, or a class of
    ours reached through a pointer or reference a header it includes only
    declares the class for (p->f, views.viewUndo().pop());

must include a header that declares it itself (a source foo.cpp may leave
to foo.h what foo.h includes), so that removing an include it needs always
fails the check: each file then compiles on its own, outside the unity
batch that hands it its neighbours' headers. A class a file only points or
refers to may instead be declared in that file or in a header of ours it
includes itself (class QFoo;). The program's layers see only the headers
of the layers below them (LAYERS_SEEN). A Qt class header or a
standard header of the table that a file includes without using anything of
it is an error too. Comments and string literals are left out before names
are looked for.

Each error reads "file:line: ..." and names the header to include or remove.
On success the stamp file is written, so that a build runs the check again
only when a source changes. With --fix the missing headers are included (in
the file's block of library includes, in order) and the unused ones removed,
until the check passes or nothing more can be done.
"""
import argparse
import bisect
import os
import re
import shlex
import sys

import project_declarations

# Standard headers and the names they declare. A name that several headers
# declare is listed under each of them, and any one of those will do.
STD_NAMES = {
    "algorithm": """adjacent_find all_of any_of binary_search clamp copy copy_backward copy_if copy_n count
        count_if equal equal_range fill fill_n find find_end find_first_of find_if find_if_not for_each
        for_each_n generate generate_n includes inplace_merge is_heap is_partitioned is_permutation
        is_sorted is_sorted_until iter_swap lexicographical_compare lower_bound make_heap max max_element
        merge min min_element minmax minmax_element mismatch move move_backward next_permutation none_of
        nth_element partial_sort partial_sort_copy partition partition_copy partition_point pop_heap
        prev_permutation push_heap remove remove_copy remove_copy_if remove_if replace replace_copy
        replace_copy_if replace_if reverse reverse_copy rotate rotate_copy sample search search_n
        set_difference set_intersection set_symmetric_difference set_union shuffle sort sort_heap
        stable_partition stable_sort swap swap_ranges transform unique unique_copy upper_bound ranges""",
    "any": "any any_cast bad_any_cast make_any",
    "array": "array get to_array",
    "atomic": "atomic atomic_flag memory_order",
    "bit": """bit_cast bit_ceil bit_floor bit_width countl_one countl_zero countr_one countr_zero endian
        has_single_bit popcount rotl rotr""",
    "bitset": "bitset",
    "cctype": "isalnum isalpha isblank iscntrl isdigit isgraph islower isprint ispunct isspace isupper isxdigit tolower toupper",
    "cerrno": "errno E2BIG EACCES EAGAIN EBADF EBUSY ECHILD EDOM EEXIST EINTR EINVAL EIO EISDIR ENAMETOOLONG ENOENT ENOMEM ENOSPC ENOTDIR ENOTEMPTY EPERM EPIPE ERANGE EROFS ESPIPE EXDEV ETIMEDOUT",
    "cfloat": "DBL_DIG DBL_EPSILON DBL_MAX DBL_MIN FLT_DIG FLT_EPSILON FLT_MAX FLT_MIN",
    "charconv": "chars_format from_chars from_chars_result to_chars to_chars_result",
    "chrono": "chrono",
    "climits": """CHAR_BIT CHAR_MAX CHAR_MIN INT_MAX INT_MIN LLONG_MAX LLONG_MIN LONG_MAX LONG_MIN PATH_MAX
        SCHAR_MAX SCHAR_MIN SHRT_MAX SHRT_MIN UCHAR_MAX UINT_MAX ULLONG_MAX ULONG_MAX USHRT_MAX HOST_NAME_MAX
        LOGIN_NAME_MAX NAME_MAX PIPE_BUF SSIZE_MAX IOV_MAX""",
    "clocale": """LC_ALL LC_COLLATE LC_CTYPE LC_MONETARY LC_NUMERIC LC_TIME lconv localeconv setlocale
        LC_ALL_MASK LC_CTYPE_MASK LC_NUMERIC_MASK duplocale freelocale locale_t newlocale uselocale""",
    "cmath": """abs acos acosh asin asinh atan atan2 atanh cbrt ceil copysign cos cosh erf erfc exp exp2 expm1
        fabs fdim floor fma fmax fmin fmod fpclassify frexp hypot ilogb isfinite isgreater isinf isless isnan
        isnormal isunordered ldexp lerp lgamma llrint llround log log10 log1p log2 logb lrint lround modf nan
        nanf nanl nearbyint nextafter nexttoward pow remainder remquo rint round scalbln scalbn signbit sin
        sinh sqrt tan tanh tgamma trunc FP_INFINITE FP_NAN FP_NORMAL FP_SUBNORMAL FP_ZERO HUGE_VAL HUGE_VALF
        INFINITY M_E M_LN10 M_LN2 M_PI M_PI_2 M_PI_4 M_SQRT2 NAN""",
    "compare": "partial_ordering strong_ordering weak_ordering",
    "condition_variable": "condition_variable condition_variable_any cv_status",
    "csignal": """SIGABRT SIGALRM SIGCHLD SIGINT SIGKILL SIGPIPE SIGSEGV SIGTERM SIGUSR1 SIGUSR2 SIG_DFL SIG_IGN
        raise sig_atomic_t signal kill sigaction sigemptyset sigaddset sigprocmask sigset_t SA_RESTART""",
    "cstdarg": "va_arg va_copy va_end va_list va_start",
    "cstddef": "byte max_align_t nullptr_t offsetof ptrdiff_t size_t to_integer",
    "cstdint": """int8_t int16_t int32_t int64_t uint8_t uint16_t uint32_t uint64_t intptr_t uintptr_t intmax_t
        uintmax_t int_least8_t int_least16_t int_least32_t int_least64_t uint_least8_t uint_least16_t
        uint_least32_t uint_least64_t int_fast8_t int_fast16_t int_fast32_t int_fast64_t uint_fast8_t
        uint_fast16_t uint_fast32_t uint_fast64_t INT8_MAX INT8_MIN INT16_MAX INT16_MIN INT32_MAX INT32_MIN
        INT64_MAX INT64_MIN UINT8_MAX UINT16_MAX UINT32_MAX UINT64_MAX INTPTR_MAX UINTPTR_MAX SIZE_MAX
        INT32_C INT64_C UINT32_C UINT64_C""",
    "cstdio": """BUFSIZ EOF FILE FILENAME_MAX L_tmpnam SEEK_CUR SEEK_END SEEK_SET TMP_MAX _IOFBF _IOLBF _IONBF
        clearerr fclose fdopen feof ferror fflush fgetc fgetpos fgets fileno fopen fpos_t fprintf fputc fputs
        fread freopen fscanf fseek fsetpos ftell fwrite getc getchar getdelim pclose perror popen printf putc
        putchar puts remove rename rewind scanf setbuf setvbuf size_t snprintf sprintf sscanf stderr stdin
        stdout tmpfile tmpnam ungetc vfprintf vprintf vsnprintf vsprintf vsscanf""",
    "cstdlib": """EXIT_FAILURE EXIT_SUCCESS RAND_MAX _Exit abort abs at_quick_exit atexit atof atoi atol atoll
        bsearch calloc div div_t exit free getenv labs ldiv llabs lldiv malloc mkdtemp mkstemp qsort
        quick_exit rand realloc setenv size_t srand strtod strtof strtol strtold strtoll strtoul strtoull
        system unsetenv putenv realpath""",
    "cstring": """memchr memcmp memcpy memmove memset size_t strcat strchr strcmp strcoll strcpy strcspn strdup
        strerror strlen strncat strncmp strncpy strndup strnlen strpbrk strrchr strsignal strspn strstr
        strtok strxfrm strerror_r""",
    "ctime": """CLOCKS_PER_SEC asctime clock clock_t ctime difftime gmtime gmtime_r localtime localtime_r mktime
        size_t strftime time time_t timegm timespec tm clock_gettime nanosleep CLOCK_MONOTONIC CLOCK_REALTIME
        tzset""",
    "deque": "deque",
    "exception": "current_exception exception exception_ptr rethrow_exception terminate uncaught_exceptions",
    # The file system's functions report through std::error_code.
    "filesystem": "error_code filesystem",
    "fstream": "basic_fstream basic_ifstream basic_ofstream filebuf fstream ifstream ofstream",
    "functional": """bind bind_front cref equal_to function greater greater_equal hash identity invoke less
        less_equal mem_fn minus multiplies not_equal_to not_fn placeholders plus ref reference_wrapper""",
    "future": "async future launch packaged_task promise",
    "initializer_list": "initializer_list",
    "iomanip": "get_time put_time quoted resetiosflags setbase setfill setiosflags setprecision setw",
    "ios": """boolalpha dec defaultfloat fixed hex hexfloat noboolalpha scientific showpoint uppercase""",
    "iostream": "cerr cin clog cout wcerr wcout",
    "istream": "getline iostream ws",
    "iterator": """advance back_insert_iterator back_inserter bidirectional_iterator_tag distance
        forward_iterator_tag front_inserter input_iterator_tag inserter istream_iterator istreambuf_iterator
        iterator_traits make_move_iterator make_reverse_iterator move_iterator next ostream_iterator
        ostreambuf_iterator output_iterator_tag prev random_access_iterator_tag reverse_iterator""",
    "latch": "latch",
    "limits": "numeric_limits",
    "list": "list",
    "locale": "has_facet locale use_facet",
    "map": "map multimap",
    "memory": """addressof align allocate_shared allocator allocator_traits assume_aligned const_pointer_cast
        construct_at default_delete destroy destroy_at destroy_n dynamic_pointer_cast enable_shared_from_this
        make_shared make_shared_for_overwrite make_unique make_unique_for_overwrite pointer_traits
        reinterpret_pointer_cast shared_ptr static_pointer_cast to_address uninitialized_copy
        uninitialized_copy_n uninitialized_fill uninitialized_fill_n uninitialized_move unique_ptr weak_ptr""",
    "mutex": """adopt_lock call_once defer_lock lock lock_guard mutex once_flag recursive_mutex scoped_lock
        timed_mutex try_lock try_to_lock unique_lock""",
    "new": "align_val_t bad_alloc bad_array_new_length launder nothrow nothrow_t",
    "numbers": "numbers",
    "numeric": """accumulate adjacent_difference exclusive_scan gcd inclusive_scan inner_product iota lcm
        midpoint partial_sum reduce transform_exclusive_scan transform_inclusive_scan transform_reduce""",
    "optional": "bad_optional_access make_optional nullopt nullopt_t optional",
    "ostream": "endl ends flush",
    "queue": "priority_queue queue",
    "random": """bernoulli_distribution default_random_engine discrete_distribution exponential_distribution
        minstd_rand mt19937 mt19937_64 normal_distribution poisson_distribution random_device seed_seq
        uniform_int_distribution uniform_real_distribution""",
    "ranges": "ranges views",
    "regex": """cmatch regex regex_constants regex_error regex_match regex_replace regex_search smatch
        sregex_iterator sregex_token_iterator ssub_match""",
    "set": "multiset set",
    "shared_mutex": "shared_lock shared_mutex",
    "span": "as_bytes as_writable_bytes dynamic_extent span",
    "sstream": "istringstream ostringstream stringbuf stringstream",
    "stack": "stack",
    "stdexcept": """domain_error invalid_argument length_error logic_error out_of_range overflow_error
        range_error runtime_error underflow_error""",
    "streambuf": "streambuf",
    "string": """basic_string char_traits getline stod stof stoi stol stold stoll stoul stoull string
        string_literals to_string to_wstring u16string u32string u8string wstring""",
    "string_view": """basic_string_view string_view string_view_literals u16string_view u32string_view
        u8string_view wstring_view""",
    "system_error": """errc error_category error_code error_condition generic_category make_error_code
        make_error_condition system_category system_error""",
    "thread": "jthread this_thread thread",
    "tuple": """apply forward_as_tuple get ignore make_from_tuple make_tuple tie tuple tuple_cat tuple_element
        tuple_element_t tuple_size tuple_size_v""",
    "type_traits": "",  # its traits are recognised by their form (is_..._v, ..._t), see std_headers()
    "typeinfo": "bad_cast type_info",
    "unordered_map": "unordered_map unordered_multimap",
    "unordered_set": "unordered_multiset unordered_set",
    "utility": """as_const cmp_equal cmp_greater cmp_less declval exchange forward get in_place in_place_t
        index_sequence integer_sequence make_index_sequence make_pair move pair piecewise_construct swap
        to_underlying""",
    "variant": """bad_variant_access get get_if holds_alternative monostate variant variant_alternative
        variant_size visit""",
    "vector": "vector",
}
CONTAINERS = "array deque forward_list list map set span string string_view unordered_map unordered_set vector"
STREAMS = "ios iostream istream ostream fstream sstream"
# Names that many headers declare: the container access functions, the
# initializer lists the containers take, the hashes of the hashed types and
# the stream types each stream header brings with it.
for _header in CONTAINERS.split() + ["iterator"]:
    STD_NAMES[_header] = STD_NAMES.get(_header, "") + " begin cbegin cend crbegin crend data empty end erase " \
                                                      "erase_if rbegin rend size ssize"
for _header in CONTAINERS.split() + ["utility", "algorithm", "random", "regex"]:
    STD_NAMES[_header] += " initializer_list"
for _header in "bitset filesystem memory optional string string_view system_error thread variant vector".split():
    STD_NAMES[_header] += " hash"
for _header in STREAMS.split():
    STD_NAMES[_header] += " ios ios_base streamoff streamsize"
for _header in "iostream sstream fstream".split():
    STD_NAMES[_header] += " istream ostream"
STD_NAMES["ostream"] += " ostream"
# The header a message proposes for a name that several declare.
STD_ADVICE = {"move": "utility", "swap": "utility", "get": "tuple", "hash": "functional", "abs": "cmath",
              "size_t": "cstddef", "initializer_list": "initializer_list", "getline": "string",
              "error_code": "system_error", "istream": "istream", "ostream": "ostream", "remove": "algorithm"}
for _name in "begin cbegin cend crbegin crend data empty end rbegin rend size ssize".split():
    STD_ADVICE[_name] = "iterator"
for _name in "ios ios_base streamoff streamsize".split():
    STD_ADVICE[_name] = "ios"
# The C library's own headers declare what the standard's <cxxx> ones do.
C_HEADER = {"cctype": "ctype.h", "cerrno": "errno.h", "cfloat": "float.h", "climits": "limits.h",
            "clocale": "locale.h", "cmath": "math.h", "csignal": "signal.h", "cstdarg": "stdarg.h",
            "cstddef": "stddef.h", "cstdint": "stdint.h", "cstdio": "stdio.h", "cstdlib": "stdlib.h",
            "cstring": "string.h", "ctime": "time.h"}

STD_HEADERS_OF = {}
for _header, _names in STD_NAMES.items():
    for _name in _names.split():
        STD_HEADERS_OF.setdefault(_name, set()).update({_header, C_HEADER.get(_header, _header)})
# Members named after their class's header.
STD_NESTED = {"string::npos": "string", "string_view::npos": "string_view", "ios::": "ios"}
TYPE_TRAIT = re.compile(r"(?:is|has)_\w+|\w+_t|\w+_v|conditional|enable_if|integral_constant|true_type|"
                        r"false_type|(?:remove|add|decay|underlying|common|invoke|make)_\w+")
# Names looked for without std:: too, as the C library declares them in the
# global namespace. Other C names (sqrt, round, abs, ...) are also names of
# our own numeric routines, and the standard's names are found unqualified
# through using-declarations and argument-dependent lookup: any name of the
# table found unqualified counts as a use of its headers, but only these
# require one.
C_REQUIRED = set(" ".join(STD_NAMES[h] for h in "cstdint cstring climits cfloat cerrno cstdarg".split()).split())
C_REQUIRED |= set("""FILE EOF SEEK_SET SEEK_CUR SEEK_END stderr stdout stdin fopen fclose fdopen fread fwrite
    fgets fputs fprintf printf snprintf sscanf vsnprintf fflush ftell fseek perror fileno NAN INFINITY HUGE_VAL
    M_PI M_PI_2 M_SQRT2 getenv setenv unsetenv malloc calloc realloc free mkstemp mkdtemp strtod strtol
    strtoll EXIT_SUCCESS EXIT_FAILURE setlocale LC_ALL LC_NUMERIC LC_CTYPE""".split())
C_REQUIRED -= {"size_t"}
UNQUALIFIED = set(STD_HEADERS_OF)
# Every header of the table but <type_traits> (its traits are too many to
# list) is reported when it is included and nothing of it is used.
UNUSED_REPORTED_STD = (set(STD_NAMES) | set(C_HEADER.values())) - {"type_traits", "compare", "exception"}

# Qt names whose header is not named after them, or that have several.
QT_HEADERS_OF = {
    "QStringLiteral": {"QString", "QStringLiteral"},
    "QByteArrayLiteral": {"QByteArray"},
    "QRgb": {"QRgb", "QColor"},
    "qRgb": {"QRgb", "QColor"}, "qRgba": {"QRgb", "QColor"}, "qRed": {"QRgb", "QColor"},
    "qGreen": {"QRgb", "QColor"}, "qBlue": {"QRgb", "QColor"}, "qAlpha": {"QRgb", "QColor"},
    "qGray": {"QRgb", "QColor"},
    "qApp": {"QApplication", "QCoreApplication", "QGuiApplication"},
    "qGuiApp": {"QGuiApplication", "QApplication"},
    "qDebug": {"QDebug", "QtDebug"},
}
# Functions of Qt's classes that hand out a class their header only
# declares: used (p->f, v.f), they need that class's header.
QT_ACCESSORS = {
    "viewport": {"QWidget"}, "activePopupWidget": {"QWidget"}, "activeModalWidget": {"QWidget"},
    "focusWidget": {"QWidget"}, "verticalScrollBar": {"QScrollBar"}, "horizontalScrollBar": {"QScrollBar"},
    "menuBar": {"QMenuBar"}, "statusBar": {"QStatusBar"}, "primaryScreen": {"QScreen"},
    "screen": {"QScreen"}, "clipboard": {"QClipboard"}, "style": {"QStyle"}, "menuAction": {"QAction"},
    "currentItem": {"QListWidgetItem", "QTreeWidgetItem", "QTableWidgetItem"},
    "model": {"QAbstractItemModel"}, "mimeData": {"QMimeData"}, "tabBar": {"QTabBar"},
    "button": {"QPushButton", "QAbstractButton"}, "checkedButton": {"QAbstractButton"},
    "item": {"QListWidgetItem", "QTreeWidgetItem", "QTableWidgetItem"}, "addAction": {"QAction"},
    "addMenu": {"QMenu"}, "menu": {"QMenu"}, "parentWidget": {"QWidget"}, "window": {"QWidget"},
    "widget": {"QWidget"}, "currentWidget": {"QWidget"}, "layout": {"QLayout"},
    "grabWindow": {"QPixmap"}, "grab": {"QPixmap"},
}
QT_ACCESSOR = re.compile(r"\b(" + "|".join(QT_ACCESSORS) + r")\([^()]*\)\s*(?:->|\.)")
# Names that every Qt header declares: the Qt namespace and the global functions.
QT_GLOBAL = re.compile(r"\bQt::|\b(?:qWarning|qCritical|qInfo|qFatal|qobject_cast|qOverload|qPrintable|"
                       r"qUtf8Printable|qInstallMessageHandler|qgetenv|qputenv|qEnvironmentVariable\w*|"
                       r"qRound|qRound64|qBound|qAbs|qMin|qMax|qFuzzyCompare|qFuzzyIsNull|qIsNaN|qIsInf|"
                       r"qDegreesToRadians|qRadiansToDegrees|Q_ASSERT\w*|Q_UNUSED|Q_EMIT|Q_DISABLE_COPY\w*)\b")
QT_GLOBAL_WORDS = set(re.findall(r"[qQ]\w+", QT_GLOBAL.pattern)) - {"qEnvironmentVariable", "Q_ASSERT", "Q_DISABLE_COPY"}
QT_GLOBAL_WORDS |= {"qEnvironmentVariable", "qEnvironmentVariableIsSet", "qEnvironmentVariableIsEmpty", "Q_ASSERT",
                    "Q_ASSERT_X", "Q_DISABLE_COPY", "Q_DISABLE_COPY_MOVE"}
QT_NAME = re.compile(r"\bQ[A-Z]\w*|\bq(?:Rgba?|Red|Green|Blue|Alpha|Gray|App|GuiApp|Debug)\b")
QT_MODULE_HEADERS = {"Qt", "QtDebug", "QtGlobal", "QtMath", "QtEndian", "QtNumeric"}

# GoogleTest and Google Benchmark, which the test and benchmark builds precompile.
FRAMEWORKS = [
    ({"TEST", "TEST_F", "TEST_P", "TYPED_TEST", "TYPED_TEST_SUITE", "INSTANTIATE_TEST_SUITE_P", "GTEST_SKIP",
      "ADD_FAILURE", "SCOPED_TRACE", "FAIL", "SUCCEED", "testing"}, ("EXPECT_", "ASSERT_"),
     re.compile(r"\b(?:TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_SUITE|INSTANTIATE_TEST_SUITE_P|"
                r"(?:EXPECT|ASSERT)_[A-Z_]+|GTEST_SKIP|ADD_FAILURE|SCOPED_TRACE|FAIL|SUCCEED)\s*\(|"
                r"(?<![\w:])(?:::)?testing::\w+"), {"gtest/gtest.h", "gmock/gmock.h"}, "gtest/gtest.h"),
    ({"MOCK_METHOD", "EXPECT_CALL", "ON_CALL", "testing"}, (),
     re.compile(r"\b(?:MOCK_METHOD|EXPECT_CALL|ON_CALL)\s*\(|(?<![\w:])(?:::)?testing::(?:_\b|Return\b|"
                r"ElementsAre|UnorderedElementsAre|HasSubstr|Contains|Each|DoubleNear|FloatNear|IsEmpty|"
                r"SizeIs|StartsWith|EndsWith|AllOf|AnyOf|Not\b|Pointwise|NiceMock|StrictMock)"),
     {"gmock/gmock.h"}, "gmock/gmock.h"),
    ({"BENCHMARK", "benchmark"}, ("BENCHMARK_",),
     re.compile(r"\bBENCHMARK(?:_[A-Z_]+)?\s*\(|(?<![\w:])benchmark::\w+"), {"benchmark/benchmark.h"},
     "benchmark/benchmark.h"),
]

# Comments and string and character literals; numbers first, so that a digit
# separator (1'000) does not start a character literal.
LITERALS = re.compile(r"""(?P<number>\b\d[\w']*)
                        | (?P<comment>//[^\n]*|/\*.*?\*/)
                        | (?P<raw>R"(?P<delim>[^(\s]{0,16})\(.*?\)(?P=delim)")
                        | (?P<string>"(?:\\.|[^"\\\n])*")
                        | (?P<char>'(?:\\.|[^'\\\n])*')""", re.S | re.X)
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])', re.M)
# Directives but #define, whose body uses names as the code that expands it does.
DIRECTIVE = re.compile(r"^[ \t]*#(?![ \t]*define\b)[^\n]*(?:\\\n[^\n]*)*", re.M)
WORD = re.compile(r"[A-Za-z_]\w*")
STD_NAME = re.compile(r"(?<![\w:])(?:::)?std::(\w+)(?:::(\w+)?)?")
FORWARD = re.compile(r"^[ \t]*(?:class|struct)[ \t]+(Q[A-Z]\w*)[ \t]*;", re.M)
# Pointers to Qt classes that a header holds or hands out: members (one or
# more declarators) and functions.
POINTER_MEMBERS = re.compile(r"^[ \t]*(?:const[ \t]+)?(Q[A-Z]\w*)[ \t]*(\*[^;(){}]*);", re.M)
POINTER_ACCESSORS = re.compile(r"^[ \t]*(?:(?:virtual|static|inline)[ \t]+)*(?:const[ \t]+)?(Q[A-Z]\w*)[ \t]*\*[ \t]*"
                               r"(\w+)\(", re.M)
# Members (and globals) of ours that point or refer to a class: Foo* foo_; Foo& foo_;
HELD = re.compile(r"^[ \t]*(?:const[ \t]+)?(?:\w+::)*([A-Z]\w*)[ \t]*[*&][ \t]*(?:const[ \t]+)?(\w+)[ \t]*(?:=[^;]*)?;", re.M)
# Functions of ours that hand out a pointer or reference to a class: Foo& foo() const;
HANDED = re.compile(r"^[ \t]*(?:(?:virtual|static|inline|const)[ \t]+)*(?:\w+::)*([A-Z]\w*)[ \t]*[*&][ \t]*"
                    r"(\w+)\([^;{}]*\)[^;{}]*[;{]", re.M)
OWNED_MEMBERS = re.compile(r"std::unique_ptr<(Q[A-Z]\w*)>[ \t]+(\w+)[ \t]*[;{=]")


def blank(match):
    """A comment or literal emptied, keeping its line breaks."""
    if match.group("number"):
        return match.group(0)
    text = match.group(0)
    filler = " " if match.group("comment") else ("''" if match.group("char") else '""')
    return filler + "\n" * text.count("\n")


class Source:
    """One file: its includes, and its code without comments, literals and directives."""

    def __init__(self, path, root):
        self.rel = os.path.relpath(path, root)
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        code = LITERALS.sub(blank, text)
        lines = text.split("\n")
        self.line_starts = [0] + [m.end() for m in re.finditer("\n", code)]
        self.includes = []  # (line, "<" or '"', header, the line as written)
        for m in INCLUDE.finditer(code):
            line = self.line_of(m.start())
            written = re.search(r'[<"]([^>"]+)[>"]', lines[line - 1])
            if written:  # read from the line as written: the code has its quotes emptied
                self.includes.append((line, m.group(1), written.group(1).strip(), lines[line - 1]))
        # A fragment it includes (.inc) is its code too.
        for _, kind, name, _ in self.includes:
            fragment = os.path.join(root, name)
            if kind == '"' and name.endswith(".inc") and os.path.isfile(fragment):
                with open(fragment, encoding="utf-8", errors="replace") as f:
                    code += "\n" + LITERALS.sub(blank, f.read())
        self.with_directives = code
        self.code = DIRECTIVE.sub(lambda m: "\n" * m.group(0).count("\n"), code)
        # Lines of the code as checked: the directives it lost shifted its offsets.
        self.line_starts = [0] + [m.end() for m in re.finditer("\n", self.code)]
        self.words = set(WORD.findall(self.code))
        self._declarations = None

    def declarations(self):
        """What the file declares at namespace scope (tools/project_declarations.py)."""
        if self._declarations is None:
            self._declarations = project_declarations.declarations(self.code, self.with_directives)
        return self._declarations

    def line_of(self, offset):
        return bisect.bisect_right(self.line_starts, offset)


class Checker:
    def __init__(self, root, qt_include_dir, headers=()):
        self.root = root
        self.headers = headers  # every header of ours, whose names the check knows
        self.project = None
        self.classes = None
        self.qt_classes = set()
        for module in os.listdir(qt_include_dir):
            folder = os.path.join(qt_include_dir, module)
            if module.startswith("Qt") and os.path.isdir(folder):
                self.qt_classes.update(n for n in os.listdir(folder) if re.fullmatch(r"Q[A-Z]\w*", n))
        self.sources = {}
        self.closures = {}
        self.resolved = {}
        self.errors = []  # (source, line, message, header to include or None, whether to remove it)

    def source(self, path):
        if path not in self.sources:
            self.sources[path] = Source(path, self.root)
        return self.sources[path]

    def resolve(self, including, name):
        """The file of ours a quoted include names, or None."""
        key = (os.path.dirname(including), name)
        if key not in self.resolved:
            candidates = (os.path.normpath(os.path.join(base, name)) for base in (key[0], self.root))
            self.resolved[key] = next((c for c in candidates if os.path.isfile(c)), None)
        return self.resolved[key]

    def closure(self, path, visiting=None):
        """The library headers a file includes, itself or through our headers,
        the pointers to Qt classes those headers of ours only declare, and
        the Qt classes our headers declare (class QFoo;)."""
        if path in self.closures:
            return self.closures[path]
        visiting = visiting or set()
        visiting.add(path)
        headers, pointers, forwards = set(), {}, set()
        for _, kind, name, _ in self.source(path).includes:
            if kind == "<":
                headers.add(name)
                continue
            header = self.resolve(path, name)
            if header and header not in visiting:
                their_headers, their_pointers, their_forwards = self.closure(header, visiting)
                headers |= their_headers
                forwards |= their_forwards
                for pointer, classes in their_pointers.items():
                    pointers.setdefault(pointer, set()).update(classes)
        for pointer, qt_class in self.declared_pointers(self.source(path)):
            if qt_class not in headers and qt_class in self.qt_classes:
                pointers.setdefault(pointer, set()).add(qt_class)
        if path.endswith(".h"):
            forwards.update(m.group(1) for m in FORWARD.finditer(self.source(path).code))
        visiting.discard(path)
        self.closures[path] = (frozenset(headers), pointers, frozenset(forwards))
        return self.closures[path]

    @staticmethod
    def declared_pointers(src):
        if not src.rel.endswith(".h"):
            return
        for m in POINTER_MEMBERS.finditer(src.code):
            for declarator in m.group(2).split(","):
                name = re.match(r"\s*\**\s*(?:const\s+)?(\w+)", declarator)
                if name:
                    yield name.group(1), m.group(1)
        for m in POINTER_ACCESSORS.finditer(src.code):
            yield m.group(2), m.group(1)
        for m in OWNED_MEMBERS.finditer(src.code):
            yield m.group(2), m.group(1)

    def error(self, src, offset_or_line, message, is_line=False, add=None, remove=False):
        line = offset_or_line if is_line else src.line_of(offset_or_line)
        self.errors.append((src, line, message, add, remove))

    def check(self, path):
        src = self.source(path)
        reachable = self.included(path)
        # The pointers of the headers of ours this file includes, not its own,
        # and the Qt classes those headers declare themselves (one they only
        # reach through another header of ours would go with that header's
        # include).
        pointers, declared = {}, set()
        for _, kind, name, _ in src.includes:
            header = self.resolve(path, name) if kind == '"' else None
            if header:
                _, their_pointers, _ = self.closure(header)
                for pointer, classes in their_pointers.items():
                    pointers.setdefault(pointer, set()).update(classes)
        for header in self.own_providers(path):
            declared |= {m.group(1) for m in FORWARD.finditer(self.source(header).code)}
        providers = {header: {header} for header in reachable if header in self.qt_classes}
        used = set()  # headers something in the file needs
        self.check_qt(src, providers, pointers, declared, used)
        self.check_std(src, reachable, used)
        self.check_project(path, src)
        for words, prefixes, pattern, headers, advice in FRAMEWORKS:
            present = words & src.words or prefixes and any(w.startswith(prefixes) for w in src.words)
            m = pattern.search(src.code) if present else None
            if m and not headers & reachable:
                self.error(src, m.start(), f"uses {m.group(0).rstrip('( ')}: include <{advice}>", add=advice)
        for line, kind, name, text in src.includes:
            if kind != "<" or name in used or "IWYU pragma: keep" in text:
                continue
            if name in self.qt_classes or name in UNUSED_REPORTED_STD:
                self.error(src, line, f"includes <{name}> but uses nothing of it: remove the include", True,
                           remove=True)

    def project_names(self):
        """Each name our headers declare: the headers that declare it for use
        and those that only declare its class; and every namespace of ours."""
        if self.project is None:
            complete, forward, namespaces = {}, {}, set()
            self.project_where = {}  # name: {header: the namespaces it declares the name in}
            for header in self.headers:
                found = self.source(header).declarations()
                for name in found.complete:
                    complete.setdefault(name, set()).add(header)
                    self.project_where.setdefault(name, {})[header] = found.where.get(name, {""})
                for name in found.forward:
                    forward.setdefault(name, set()).add(header)
                namespaces |= found.namespaces
            # Names that are also the standard library's or Qt's are judged as theirs.
            foreign = UNQUALIFIED | self.qt_classes | namespaces | project_declarations.KEYWORDS
            for table in (complete, forward):
                for name in foreign & table.keys():
                    del table[name]
            self.project = (complete, forward, namespaces)
        return self.project

    def own_providers(self, path):
        """The headers of ours a file includes itself, and for a source foo.cpp
        those foo.h includes."""
        direct = set(self.direct_headers(path))
        stem = os.path.splitext(path)[0]
        for header in list(direct):
            if path.endswith(".cpp") and os.path.splitext(header)[0] == stem:
                direct |= set(self.direct_headers(header))
        return direct

    def direct_headers(self, path):
        """The headers of ours a file includes itself."""
        return [h for h in (self.resolve(path, name) for _, kind, name, _ in self.source(path).includes
                            if kind == '"') if h]

    def check_project(self, path, src):
        """Names of our headers: a file that uses one includes a header that
        declares it (foo.cpp: or foo.h does), or declares the class itself or
        in a header it includes when it only points or refers to it."""
        complete, forward, namespaces = self.project_names()
        own = src.declarations()
        providers = self.own_providers(path) | {path}
        # Inside a member function (or a test of a fixture) the members of
        # its class and of the classes it derives from are named without a
        # qualifier: there only a name a namespace qualifies is sure to be ours.
        members = self.members_in_scope(src)
        declared_forward = set()
        for header in providers:
            declared_forward |= self.source(header).declarations().forward
        # A layer sees its own headers and those of the layers below it.
        seen = LAYERS_SEEN.get(src.rel.split("/")[0])
        visible = (lambda h: True) if seen is None else \
            (lambda h: os.path.relpath(h, self.root).split("/")[0] in seen)
        # A name is looked for where the compiler looks: a qualified use in
        # the namespaces that end with its qualifier, an unqualified one in
        # those the file's code is in, their outer ones and those it uses.
        # The drawing operations, declared alike in several namespaces, need
        # the header of the one meant.
        for name in sorted((src.words & (complete.keys() | forward.keys())) - own.forward):
            headers = {h for h in complete.get(name, ()) if visible(h)}
            if not headers and not any(visible(h) for h in forward.get(name, ())):
                continue
            own_name = name in own.complete and name not in own.reexported
            # A name of one namespace only: any declaration of it will do.
            spread = set().union(*(self.project_where[name][h] for h in headers)) if headers else set()
            if len(spread | (own.where.get(name, set()) if own_name else set())) <= 1 and \
                    (own_name or headers & providers):
                continue
            uses = [m for m in re.finditer(rf"\b{name}\b", src.code)
                    if self.project_use(src.code, m, namespaces, name in members)]
            if not uses or self.declared_locally(src.code, name):
                continue
            missing = None
            for m in uses:
                qualifier = self.qualifier(src.code, m)
                if own_name and self.fits(own.where.get(name, set()), qualifier, own, name):
                    continue
                fitting = {h for h in headers if self.fits(self.project_where[name][h], qualifier, own, name)} or headers
                if not fitting & providers:
                    missing = (m, fitting)
                    break
            if missing is None:
                continue
            m, fitting = missing
            if name in declared_forward and all(self.points_only(src.code, m, None) for m in uses) and \
                    not self.dereferenced(src.code, name):
                continue
            if fitting:
                header = os.path.relpath(self.likeliest(fitting, name, providers), self.root)
                self.error(src, m.start(), f'uses {name}: include "{header}"', add=f'"{header}"')
            elif name not in declared_forward:
                header = os.path.relpath(sorted(h for h in forward[name] if visible(h))[0], self.root)
                self.error(src, m.start(), f'uses {name}: declare it (class {name};) or include "{header}"')
        self.check_reached_classes(path, src, providers, complete, visible)

    def check_reached_classes(self, path, src, providers, complete, visible):
        """Classes of ours a file reaches through what a header of ours holds
        or hands out while only declaring the class: a pointer or reference
        member of a source's own header (foo.h of foo.cpp) the source goes
        through (p->f, r.f, *p), and a function of any header it includes
        whose result it goes on from (views.viewUndo().pop()). Each needs the
        class's header."""
        own_header = os.path.splitext(path)[0] + ".h" if path.endswith(".cpp") else None
        for header in providers:
            if header == path:
                continue
            given = self.source(header)
            declared_only = given.declarations().forward
            ways = [(HANDED, r"\b{}\s*\([^()]*\)\s*(?:->|\.(?!\.))", "{}()", "hands out")]
            if header == own_header:
                ways.append((HELD, r"\b{0}\s*(?:->|\.(?!\.))|(?:^|[^\w)\]\s])\s*\*\s*{0}\b", "{}", "holds"))
            for pattern, going_on, shown, how in ways:
                for m in pattern.finditer(given.code):
                    name, way = m.group(1), m.group(2)
                    if name not in declared_only or way not in src.words:
                        continue
                    headers = {h for h in complete.get(name, ()) if visible(h)}
                    if not headers or headers & providers:
                        continue
                    through = re.search(going_on.format(way), src.code, re.M)
                    if through:
                        include = os.path.relpath(self.likeliest(headers, name, providers), self.root)
                        self.error(src, through.start(), f"uses {name} through {shown.format(way)}, which "
                                   f"{os.path.relpath(header, self.root)} {how} and only declares {name} for: "
                                   f"include \"{include}\"", add=f'"{include}"')

    @staticmethod
    def qualifier(code, m):
        """The namespaces that qualify a use ("a::b"; "" for ::name), None when unqualified."""
        chain = re.search(r"((?:\w+\s*::\s*)*)(::\s*)?$", code[max(0, m.start() - 120):m.start()])
        if chain.group(1):
            return re.sub(r"\s+", "", chain.group(1))[:-2].lstrip(":")
        return "" if chain.group(2) else None

    @staticmethod
    def fits(paths, qualifier, own, name):
        """Whether a declaration in one of the namespaces (paths) is the one a use means."""
        if "*" in paths:
            return True
        if qualifier is None and name in own.using_names:
            return any(p == q or p.endswith("::" + q) for q in own.using_names[name] for p in paths)
        if qualifier is not None:
            return any(p == qualifier or p.endswith("::" + qualifier) for p in paths) or \
                any(p == f"{u}::{qualifier}" or p.endswith(f"::{u}::{qualifier}") for u in own.used_namespaces for p in paths)
        scopes = {""}
        for inner in own.code_namespaces:
            parts = inner.split("::") if inner else []
            scopes |= {"::".join(parts[:k]) for k in range(len(parts) + 1)}
        return any(p in scopes or any(p == u or p.endswith("::" + u) for u in own.used_namespaces) for p in paths)

    def class_table(self):
        """Every class of our headers: its members and its base classes."""
        if self.classes is None:
            self.classes = {}
            for header in self.headers:
                found = self.source(header).declarations()
                for name in found.members.keys() | found.bases.keys():
                    members, bases = self.classes.setdefault(name, (set(), set()))
                    members |= found.members.get(name, set())
                    bases |= found.bases.get(name, set())
        return self.classes

    def members_in_scope(self, src):
        """The members of the classes whose code the file holds: those it
        defines, whose functions it defines (X::f), whose fixture its tests
        use, and their base classes."""
        table = dict(self.class_table())
        found = src.declarations()
        for name in found.members.keys() | found.bases.keys():
            members, bases = table.get(name, (set(), set()))
            table[name] = (members | found.members.get(name, set()), bases | found.bases.get(name, set()))
        scopes = set(found.members) | set(found.bases)
        scopes |= {m.group(1) for m in re.finditer(r"\b(\w+)::~?\w+\s*\(", src.code) if m.group(1) in table}
        scopes |= set(re.findall(r"\b(?:TEST_F|TEST_P|TYPED_TEST)\s*\(\s*(\w+)", src.code))
        members, seen = set(), set()
        while scopes:
            name = scopes.pop()
            if name in seen:
                continue
            seen.add(name)
            their_members, bases = table.get(name, (set(), set()))
            members |= their_members
            scopes |= bases
        return members

    @staticmethod
    def dereferenced(code, name):
        """Whether a pointer or reference to the class is dereferenced."""
        for m in re.finditer(rf"\b{name}\s*(?:const\s*)?[*&]+\s*(?:const\s+)?(\w+)", code):
            if re.search(rf"\b{m.group(1)}\s*(?:\.|->)", code):
                return True
        return False

    def likeliest(self, headers, name, providers):
        """Of the headers that declare a name, the one to propose: named after
        it, else the nearest to the headers the file includes (a drawing
        operation of the library's or of the program's drawing layer)."""
        def nearness(header):
            rel = os.path.relpath(header, self.root)
            return max((len(os.path.commonprefix([rel, os.path.relpath(p, self.root)])) for p in providers), default=0)
        return min(headers, key=lambda h: (not self.named_after(h, name), -nearness(h), h))

    @staticmethod
    def named_after(header, name):
        """Whether a header's file name is the name's (RCollection: rcollection.h)."""
        return os.path.splitext(os.path.basename(header))[0].replace("_", "") == name.lower()

    @staticmethod
    def project_use(code, m, namespaces, qualified_only):
        """Whether a name found in the code is the namespace-scope name:
        not a member (x.name, p->name, Class::name); with qualified_only,
        only when a namespace qualifies it (ns::name)."""
        before = code[max(0, m.start() - 80):m.start()].rstrip()
        if before.endswith((".", "->")):
            return False
        if before.endswith("::"):
            qualifier = re.search(r"(\w*)\s*::$", before).group(1)
            return qualifier == "" or qualifier in namespaces
        return not qualified_only

    # Words before a name that do not make it a variable's (return x; public Base {).
    LOCAL_NOT_TYPES = project_declarations.KEYWORDS - set(
        "auto bool char char8_t char16_t char32_t double float int long short signed unsigned void wchar_t".split())

    @staticmethod
    def closing(code, opening):
        """The offset of the parenthesis that closes the one at opening (the end when none does)."""
        depth = 0
        for i in range(opening, len(code)):
            depth += {"(": 1, ")": -1}.get(code[i], 0)
            if depth == 0:
                return i
        return len(code) - 1

    @classmethod
    def declared_locally(cls, code, name):
        """Whether the file declares a variable, parameter or member of the name."""
        for m in re.finditer(rf"(?:(\w+)|>)\s*[*&]*\s+[*&]*\s*{name}\s*(?:[=;,)\[{{]|:(?!:)|(\())", code):
            if m.group(1) in cls.LOCAL_NOT_TYPES:
                continue
            # Type name(arguments); constructs a variable; a function's definition goes on with its body.
            if m.group(2) and not re.match(r"\s*[;,]", code[cls.closing(code, m.end(2) - 1) + 1:]):
                continue
            return True
        # One of several declarators (int a = 0, name = 1;), of a structured
        # binding, or a class or alias of a function's own.
        return re.search(rf",\s*{name}\s*=(?!=)|\bauto\s*&*\s*\[[^\]]*\b{name}\b[^\]]*\]|"
                         rf"\b(?:struct|class|union|enum)\s+{name}\s*[{{:]|\busing\s+{name}\s*=", code) is not None

    def check_qt(self, src, providers, pointers, declared, used):
        own_forward = {m.group(1): m for m in FORWARD.finditer(src.code)}
        first, complete_use = {}, {}
        for m in QT_NAME.finditer(src.code):
            name = m.group(0)
            headers = QT_HEADERS_OF.get(name) or ({name} if name in self.qt_classes else None)
            if not headers:
                continue
            used.update(headers)
            for header in headers:
                used.update(providers.get(header, ()))
            first.setdefault(name, m.start())
            if (name in own_forward or name in declared) and not self.points_only(src.code, m, own_forward.get(name)):
                complete_use.setdefault(name, m.start())
        for name in first.keys() & (own_forward.keys() | declared):
            # A pointer or reference to a declared class that is then dereferenced.
            for m in re.finditer(rf"\b{name}\s*(?:const\s*)?[*&]+\s*(?:const\s+)?(\w+)", src.code):
                if re.search(rf"\b{m.group(1)}\s*(?:\.|->)", src.code):
                    complete_use.setdefault(name, m.start())
                    break
        for name, offset in first.items():
            headers = QT_HEADERS_OF.get(name) or {name}
            if headers & providers.keys():
                continue
            header = name if name in headers else sorted(headers)[0]
            if name not in own_forward and name not in declared:
                self.error(src, offset, f"uses {name}: include <{header}>", add=header)
            elif name in complete_use:
                where = (f"the declaration on line {src.line_of(own_forward[name].start())}" if name in own_forward
                         else "the declaration in a header it includes")
                self.error(src, complete_use[name], f"uses {name} as a complete type, which {where} is not: "
                           f"include <{header}>", add=header)
        # Pointers that our headers hold to classes they only declare: used at
        # all, they are dereferenced or passed on as a pointer to a base class
        # (a form's QGroupBox* as a QWidget* parent), which needs the class.
        for name in src.words & pointers.keys():
            classes = pointers[name]
            used.update(classes)
            for qt_class in classes:
                used.update(providers.get(qt_class, ()))
            if not classes & providers.keys():
                m = re.search(rf"\b{name}\b", src.code)
                self.error(src, m.start(), f"uses {name}, a {'/'.join(sorted(classes))} pointer that its "
                           f"header only declares: include <{sorted(classes)[0]}>", add=sorted(classes)[0])
        for m in QT_ACCESSOR.finditer(src.code):
            for qt_class in QT_ACCESSORS[m.group(1)]:
                used.add(qt_class)
                used.update(providers.get(qt_class, ()))
        m = QT_GLOBAL.search(src.code) if "Qt" in src.words or src.words & QT_GLOBAL_WORDS else None
        if m:
            used.update(QT_MODULE_HEADERS)
            if not providers and not QT_MODULE_HEADERS & self.closure_of(src):
                self.error(src, m.start(), f"uses {m.group(0)}: include a Qt header, e.g. <QtGlobal>", add="QtGlobal")

    def closure_of(self, src):
        return self.closure(os.path.join(self.root, src.rel))[0]

    def included(self, path):
        """The library headers a file includes itself, or a source its own
        header (foo.cpp those of foo.h): a name used but reached only through
        another header of ours would go unnoticed when that header drops it."""
        src = self.source(path)
        headers = {name for _, kind, name, _ in src.includes if kind == "<"}
        stem = os.path.splitext(path)[0]
        for _, kind, name, _ in src.includes:
            header = self.resolve(path, name) if kind == '"' else None
            if header and path.endswith(".cpp") and os.path.splitext(header)[0] == stem:
                headers |= {name for _, kind, name, _ in self.source(header).includes if kind == "<"}
        return headers

    @staticmethod
    def points_only(code, m, declaration):
        """Whether a use of a declared class only points or refers to it."""
        if declaration and declaration.start() <= m.start() < declaration.end():
            return True
        if re.search(r"\b(?:class|struct)\s+$", code[max(0, m.start() - 16):m.start()]):
            return True
        return re.match(r"\s*(?:const\s*)?[*&]", code[m.end():m.end() + 16]) is not None

    def check_std(self, src, reachable, used):
        first = {}
        if "std" in src.words:
            for m in STD_NAME.finditer(src.code):
                headers = self.std_headers(m.group(1), m.group(2), m.group(0).endswith("::"))
                if headers is None:
                    self.error(src, m.start(), f"uses std::{m.group(1)}, which the table of "
                               "tools/check_includes.py does not know: add it with its header")
                    continue
                used.update(headers)
                first.setdefault(("std::" + m.group(1), frozenset(headers)), m.start())
        names = src.words & UNQUALIFIED
        if names:
            pattern = re.compile(r"(\.|->|::)?\s*\b(" + "|".join(sorted(names)) + r")\b")
            for m in pattern.finditer(src.code):
                name = m.group(2)
                if m.group(1) in (".", "->"):
                    continue
                if m.group(1) == "::" and re.search(r"\w\s*$", src.code[max(0, m.start() - 40):m.start()]):
                    continue  # another namespace's name (std:: ones were looked at above)
                headers = STD_HEADERS_OF[name]
                used.update(headers)
                if name in C_REQUIRED and (name, headers_key := frozenset(headers)) not in first \
                        and not self.declared_here(src.code, name):
                    first[(name, headers_key)] = m.start()
        for (name, headers), offset in first.items():
            if not headers & reachable:
                bare = name.removeprefix("std::")
                advice = STD_ADVICE.get(bare, self.advice(headers))
                self.error(src, offset, f"uses {name}: include <{advice}>", add=advice)

    @staticmethod
    def std_headers(outer, inner, qualifies):
        if outer.startswith("__"):
            return set()  # the library's own internals, never named on purpose
        nested = STD_NESTED.get(f"{outer}::{inner}") or (STD_NESTED.get(f"{outer}::") if qualifies else None)
        if nested:
            return {nested}
        if outer == "ranges" and inner in STD_HEADERS_OF:
            return STD_HEADERS_OF[inner] & {"algorithm", "iterator", "memory"} or {"ranges"}
        if outer in STD_HEADERS_OF:
            return STD_HEADERS_OF[outer]
        if TYPE_TRAIT.fullmatch(outer):
            return {"type_traits"}
        return None

    @staticmethod
    def advice(headers):
        return sorted(h for h in headers if not h.endswith(".h"))[0]

    @staticmethod
    def declared_here(code, name):
        """Whether the file declares the name itself (a variable or function called free, ...)."""
        return re.search(rf"\b(?:void|int|bool|auto|double|float|char|long)\s*[*&]?\s*{name}\s*[(;=]", code) is not None


# The folders whose headers each layer of the program may include; the
# tests, benchmarks and fuzz targets may include any.
LAYERS_SEEN = {"platform": {"platform"}, "bromlet": {"bromlet", "platform"},
               "qelmp": {"qelmp", "bromlet", "platform"}, "tintra": {"tintra", "bromlet", "platform"}}
ANGLE_INCLUDE = re.compile(r"^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
QUOTED_INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"')
FRAMEWORK_HEADERS = {"gtest/gtest.h", "gmock/gmock.h", "benchmark/benchmark.h"}


def fixed_lines(path, lines, additions, removals):
    """The lines of a file with the flagged includes removed and the missing
    ones added to its block of library includes, in order with their neighbours."""
    for line in sorted(removals, reverse=True):
        index = line - 1
        del lines[index]
        # A block left empty takes its blank line with it.
        if index < len(lines) and not lines[index].strip() and (index == 0 or not lines[index - 1].strip()):
            del lines[index]
    for header in sorted(additions):
        add_include(path, lines, header)
    return lines


def add_include(path, lines, header):
    if header.startswith('"'):
        add_quoted_include(path, lines, header.strip('"'))
        return
    text = f"#include <{header}>"
    blocks = []  # [first, last] of each run of library includes
    for index, line in enumerate(lines):
        if ANGLE_INCLUDE.match(line):
            if blocks and blocks[-1][1] == index - 1:
                blocks[-1][1] = index
            else:
                blocks.append([index, index])
    ours = [b for b in blocks if any(ANGLE_INCLUDE.match(lines[i]).group(1) not in FRAMEWORK_HEADERS
                                     for i in range(b[0], b[1] + 1))]
    # The block that holds headers of the same library (Qt's or the others), else the first.
    qt = header.startswith("Q")
    alike = [b for b in ours if any(ANGLE_INCLUDE.match(lines[i]).group(1).startswith("Q") == qt
                                    for i in range(b[0], b[1] + 1))]
    if ours:
        first, last = (alike or ours)[0]
        at = next((i for i in range(first, last + 1) if ANGLE_INCLUDE.match(lines[i]).group(1) > header), last + 1)
        lines.insert(at, text)
    elif blocks:
        lines[blocks[-1][1] + 1:blocks[-1][1] + 1] = ["", text]
    else:
        quoted = [i for i, line in enumerate(lines) if QUOTED_INCLUDE.match(line)]
        stem = os.path.splitext(os.path.basename(path))[0]
        if quoted and path.endswith(".cpp") and \
                os.path.splitext(os.path.basename(QUOTED_INCLUDE.match(lines[quoted[0]]).group(1)))[0] == stem:
            lines[quoted[0] + 1:quoted[0] + 1] = ["", text]  # after the source's own header
        elif quoted:
            lines[quoted[0]:quoted[0]] = [text, ""]
        else:  # after the header guard and the file's opening comment
            at = 0
            while at < len(lines) and (lines[at].startswith("//") or lines[at].startswith("#pragma once")):
                at += 1
            lines[at:at] = [text, ""] if at < len(lines) and lines[at].strip() else [text]


def add_quoted_include(path, lines, header):
    """A header of ours added to the file's block of them, in order (after
    a source's own header, which comes first)."""
    text = f'#include "{header}"'
    quoted = [i for i, line in enumerate(lines) if QUOTED_INCLUDE.match(line)]
    stem = os.path.splitext(os.path.basename(path))[0]
    own = quoted and path.endswith(".cpp") and \
        os.path.splitext(os.path.basename(QUOTED_INCLUDE.match(lines[quoted[0]]).group(1)))[0] == stem
    block = [i for i in quoted[1:] if i > quoted[0] + 1] if own else quoted
    if own and not block:
        after = max(i for i, line in enumerate(lines) if ANGLE_INCLUDE.match(line) or QUOTED_INCLUDE.match(line))
        lines[after + 1:after + 1] = ["", text]
        return
    if block:
        first = block[0]
        last = first
        while last + 1 < len(lines) and QUOTED_INCLUDE.match(lines[last + 1]):
            last += 1
        at = next((i for i in range(first, last + 1) if QUOTED_INCLUDE.match(lines[i]).group(1) > header), last + 1)
        lines.insert(at, text)
        return
    # No include of ours yet: after the library includes, or where a library one would go.
    angle = [i for i, line in enumerate(lines) if ANGLE_INCLUDE.match(line)]
    if angle:
        lines[angle[-1] + 1:angle[-1] + 1] = ["", text]
    else:
        at = 0
        while at < len(lines) and (lines[at].startswith("//") or lines[at].startswith("#pragma once")):
            at += 1
        lines[at:at] = [text, ""] if at < len(lines) and lines[at].strip() else [text]


def run(root, qt_include_dir, folders):
    files = []
    for folder in folders:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
            dirnames.sort()
            files += [os.path.join(dirpath, f) for f in sorted(filenames) if f.endswith((".cpp", ".h"))]
    checker = Checker(root, qt_include_dir, [f for f in files if f.endswith(".h")])
    for path in files:
        checker.check(path)
    return checker.errors


def fix(root, errors):
    """Applies the errors' remedies; returns how many files changed."""
    edits = {}
    for src, line, _, add, remove in errors:
        additions, removals = edits.setdefault(src.rel, (set(), set()))
        if add:
            additions.add(add)
        if remove:
            removals.add(line)
    for rel, (additions, removals) in edits.items():
        path = os.path.join(root, rel)
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(fixed_lines(path, lines, additions, removals)))
    return sum(1 for additions, removals in edits.values() if additions or removals)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--qt-include-dir", required=True)
    parser.add_argument("--stamp")
    parser.add_argument("--fix", action="store_true",
                        help="add the missing includes and remove the unused ones, then check again")
    parser.add_argument("root")
    parser.add_argument("folders", nargs="+")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    errors = run(root, args.qt_include_dir, args.folders)
    # A header's include added or removed changes what its includers reach:
    # fixed again until nothing more changes.
    for _ in range(8 if args.fix else 0):
        if not fix(root, errors):
            break
        errors = run(root, args.qt_include_dir, args.folders)
    for src, line, message, _, _ in errors:
        print(f"{src.rel}:{line}: {message}", file=sys.stderr)
    if errors:
        print(f"{len(errors)} include error(s); each names the header to include or remove", file=sys.stderr)
        if not args.fix:
            command = [sys.executable, sys.argv[0], "--fix", "--qt-include-dir", args.qt_include_dir, root]
            print("To add and remove them: " + shlex.join(command + args.folders), file=sys.stderr)
        return 1
    if args.stamp:
        with open(args.stamp, "w", encoding="utf-8"):
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
