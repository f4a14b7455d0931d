"""The names our headers declare at namespace scope, for tools/check_includes.py.

A header's code (comments, literals and directives but #define blanked) is
read statement by statement at namespace scope; the bodies of classes,
functions and initialisers are skipped. A statement declares

  - a class, struct or union (complete with a body, only declared without);
  - an enumeration, and the enumerators of an unscoped one;
  - a type alias (using X = ..., typedef ... X);
  - a function (the name before its parameter list; operators are left out);
  - a variable or constant (the name before its initialiser);
  - a macro (#define X).

Out-of-class definitions (X::f) declare nothing new.
"""
import re

NAMESPACE_OPENER = re.compile(r"^\s*(?:inline\s+)?namespace\b[^=]*$|^\s*extern\s*\"\"\s*$")
NAMESPACE_NAME = re.compile(r"\bnamespace\s+(?:\[\[[^\]]*\]\]\s*)?([\w:]+)")
TEMPLATE_PREFIX = re.compile(r"^\s*template\s*<")
ATTRIBUTE = re.compile(r"\[\[.*?\]\]", re.S)
CLASS_HEAD = re.compile(r"^\s*(?:class|struct|union)\s+(?:\w+\s+)*?(\w+)\s*(?:final\s*)?(?::(?!:).*)?$", re.S)
ENUM_HEAD = re.compile(r"^\s*enum\s+(class\s+|struct\s+)?(\w+)?\s*(?::[^{]*)?$", re.S)
ALIAS = re.compile(r"^\s*using\s+(\w+)\s*=")
USING_NAME = re.compile(r"^\s*using\s+(?!namespace\b)([\w:]*)::(\w+)\s*$")
NAMESPACE_ALIAS = re.compile(r"^\s*namespace\s+(\w+)\s*=")
TYPEDEF = re.compile(r"^\s*typedef\b.*?(?:\(\s*\*\s*(\w+)\s*\)|(\w+))\s*(?:\[[^\]]*\]\s*)?(?:\(.*\))?\s*$", re.S)
LAST_NAME = re.compile(r"(?<![\w:])(~?\w+)\s*$")
DEFINE = re.compile(r"^[ \t]*#[ \t]*define[ \t]+(\w+)", re.M)
# A macro invoked on a line of its own at namespace scope (Q_DECLARE_METATYPE(X)),
# without the semicolon that would end its statement.
MACRO_LINE = re.compile(r"^[ \t]*[A-Z][A-Z0-9_]*[ \t]*\([^;{}]*\)[ \t]*$", re.M)
SKIPPED_STATEMENT = re.compile(r"^\s*(?:static_assert|friend|using\s+namespace)\b")
KEYWORDS = set("""alignas alignof and asm auto bool break case catch char char8_t char16_t char32_t class
    const consteval constexpr constinit const_cast continue co_await co_return co_yield decltype default delete do
    double dynamic_cast else enum explicit export extern false float for friend goto if inline int long mutable
    namespace new noexcept not nullptr operator or private protected public register reinterpret_cast requires
    return short signed sizeof static static_assert static_cast struct switch template this thread_local throw
    true try typedef typeid typename union unsigned using virtual void volatile wchar_t while final override""".split())


class Declarations:
    """What one file declares at namespace scope."""

    def __init__(self):
        self.complete = set()   # names declared for use: classes with bodies, functions, variables, ...
        self.forward = set()    # classes only declared (class X;)
        self.namespaces = set()
        self.reexported = set()  # names a using-declaration brings in (using ns::name;)
        self.where = {}          # name: the namespaces it is declared in ("a::b"; "*" for a macro)
        self.code_namespaces = {""}  # the namespaces the file's code is in
        self.used_namespaces = set()  # using namespace X;
        self.using_names = {}   # name: the namespaces its using-declarations take it from
        self.members = {}       # class name: the names declared inside it
        self.bases = {}         # class name: the names of its base classes

    def add(self, name, where, complete=True):
        (self.complete if complete else self.forward).add(name)
        self.where.setdefault(name, set()).add(where)


def top_level(text, stop):
    """The offset of the first of the characters stop outside brackets, or -1."""
    depth = 0
    for i, c in enumerate(text):
        if c in stop and depth == 0:
            return i
        if c in "([<{":
            depth += 1
        elif c in ")]>}":
            depth = max(0, depth - 1)
    return -1


def strip_template(text):
    """The statement without its template<...> heads."""
    while True:
        m = TEMPLATE_PREFIX.match(text)
        if not m:
            return text
        depth, i = 1, m.end()
        while i < len(text) and depth:
            depth += {"<": 1, ">": -1}.get(text[i], 0)
            i += 1
        text = text[i:]


def declare(statement, body_follows, found, where):
    """Records what a statement at namespace scope declares; the enumeration
    whose enumerators follow in a body, if any ("" when unscoped)."""
    text = strip_template(ATTRIBUTE.sub(" ", statement)).strip()
    text = re.sub(r"^(?:extern\s*\"\"\s*)", "", text)
    if not text or SKIPPED_STATEMENT.match(text):
        return None
    m = NAMESPACE_ALIAS.match(text)
    if m:
        found.namespaces.add(m.group(1))
        return None
    m = ENUM_HEAD.match(text)
    if m:
        if m.group(2):
            found.add(m.group(2), where)
        return "" if body_follows and not m.group(1) else None
    m = CLASS_HEAD.match(text)
    if m and "<" not in text.split(":")[0]:
        found.add(m.group(1), where, body_follows)
        return None
    m = ALIAS.match(text)
    if m:
        found.add(m.group(1), where)
        # An alias of a class has its members (a test fixture's other name).
        target = re.search(r"(\w+)\s*(?:<.*>)?\s*$", text[m.end():])
        if target:
            found.bases.setdefault(m.group(1), set()).add(target.group(1))
        return None
    m = USING_NAME.match(text)
    if m:
        found.add(m.group(2), where)
        found.reexported.add(m.group(2))
        found.using_names.setdefault(m.group(2), set()).add(re.sub(r"\s+", "", m.group(1)).lstrip(":"))
        return None
    m = TYPEDEF.match(text)
    if m:
        found.add(m.group(1) or m.group(2), where)
        return None
    if re.match(r"^\s*(?:using|typedef|namespace)\b", text):
        return None
    paren = top_level(text, "(")
    assign = top_level(text, "={")
    if paren >= 0 and (assign < 0 or paren < assign):
        head = text[:paren]
        if re.search(r"\boperator\b", head):
            return None
    else:
        head = text[:assign] if assign >= 0 else text
        head = re.sub(r"(?:\[[^\]]*\]\s*)+$", "", head.strip())  # an array's bounds
    m = LAST_NAME.search(head)
    if m and m.group(1) not in KEYWORDS and not m.group(1).startswith("~") and \
            not re.search(r"::\s*$", head[:m.start()]):
        found.add(m.group(1), where)
    return None


def enumerators(body, found, where):
    for item in body.split(","):
        m = re.match(r"\s*(\w+)", item)
        if m:
            found.add(m.group(1), where)


def outermost(body):
    """A class body without the bodies nested in it (inline functions, nested classes)."""
    while True:
        inner = re.sub(r"\{[^{}]*\}", ";", body)
        if inner == body:
            return body
        body = inner


def declarations(code, original):
    """The names the code (blanked as by check_includes.Source) declares."""
    found = Declarations()
    for name in DEFINE.findall(original):
        found.add(name, "*")
    found.used_namespaces.update(re.findall(r"\busing\s+namespace\s+(?:::)?([\w:]+)", code))
    # Using-declarations in a function's body too (using bromlet::VX;).
    for qualifier, name in re.findall(r"\busing\s+(?!namespace\b)(?:::)?([\w:]+)::(\w+)\s*;", code):
        found.using_names.setdefault(name, set()).add(qualifier)
    code = MACRO_LINE.sub("", code)
    stack = []  # per open brace: ("ns", its name), or ("body", (offset after it, enum flag, class name or None))
    start = 0
    for m in re.finditer(r"[{};]", code):
        i, c = m.start(), m.group(0)
        at_namespace = all(kind == "ns" for kind, _ in stack)
        where = "::".join(name for kind, name in stack if kind == "ns" and name)
        if c == "{":
            statement = code[start:i]
            if at_namespace and NAMESPACE_OPENER.match(statement):
                named = NAMESPACE_NAME.findall(statement)
                for name in named:
                    found.namespaces.update(name.split("::"))
                stack.append(("ns", named[0] if named else ""))
                found.code_namespaces.add("::".join(name for kind, name in stack if kind == "ns" and name))
            else:
                enum = declare(statement, True, found, where) if at_namespace else None
                text = strip_template(ATTRIBUTE.sub(" ", statement)).strip()
                head = CLASS_HEAD.match(text)
                if head:
                    bases = text[head.end(1):].split(":", 1)[1] if ":" in text[head.end(1):] else ""
                    found.bases.setdefault(head.group(1), set()).update(
                        re.findall(r"(\w+)\s*(?:<[^{]*?>)?\s*(?:,|$)", bases))
                stack.append(("body", (i + 1, enum, head.group(1) if head else None)))
            start = i + 1
        elif c == "}":
            if stack:
                kind, info = stack.pop()
                if kind == "body":
                    body_start, enum, class_name = info
                    if enum is not None:
                        enumerators(code[body_start:i], found, "::".join(n for k, n in stack if k == "ns" and n))
                    if class_name:
                        members = outermost(code[body_start:i])
                        # Its constructors are no members: the name stays the class's.
                        named = set(re.findall(r"(\w+)\s*\(", members)) - {class_name}
                        named |= set(re.findall(r"(\w+)\s*(?:\[[^\]]*\]\s*)?[=;]", members))
                        found.members.setdefault(class_name, set()).update(named)
            start = i + 1
        elif at_namespace:
            declare(code[start:i], False, found, where)
            start = i + 1
    return found
