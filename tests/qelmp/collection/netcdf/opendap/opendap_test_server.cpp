// A small OPeNDAP (DAP2) server for the remote-access tests: it serves one
// netCDF fixture as <name>.dds, <name>.das and <name>.dods (with constraint
// expressions) on a loopback port chosen at run time, built on the reference
// DAP2 library. Bounded: it ends after a number of requests or seconds.
//
//   opendap_test_server <file.nc> <port file> [max requests] [max seconds]
//
// The port is written to <port file> once the server listens.
#include <arpa/inet.h>
#include <libdap/AttrTable.h>
#include <libdap/BaseTypeFactory.h>
#include <libdap/ConstraintEvaluator.h>
#include <libdap/DAS.h>
#include <libdap/DDS.h>
#include <libdap/DODSFilter.h>
#include <libdap/Float32.h>
#include <libdap/Float64.h>
#include <libdap/Int16.h>
#include <libdap/Int32.h>
#include <libdap/Array.h>
#include <netcdf.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// An array whose values are read from the fixture when the response needs
// them, honouring the constraint's start, stride and stop of each dimension.
class NcArray : public libdap::Array {
 public:
  // Only the path and the netCDF type are kept, not an open file, so each copy of the array can
  // fetch its values on its own. The type has to agree with the prototype, since read() picks its
  // buffer by it.
  NcArray(const std::string& name, libdap::BaseType* prototype, std::string file, nc_type type)
      : libdap::Array(name, prototype), file_(std::move(file)), type_(type) {}
  // libdap copies variables through this call, as DDS::add_var does in describe(). Without the
  // override the copy would be a plain Array that has lost file_ and type_.
  libdap::BaseType* ptr_duplicate() override { return new NcArray(*this); }

  bool read() override {
    // libdap may ask again for values it already holds; the flag set at the end of the first read
    // spares a second trip to the file.
    if (read_p()) return true;
    int ncid = -1, varid = -1;
    if (nc_open(file_.c_str(), NC_NOWRITE, &ncid) != NC_NOERR) return false;
    std::vector<size_t> start, count;
    std::vector<ptrdiff_t> stride;
    size_t n = 1;
    for (Dim_iter d = dim_begin(); d != dim_end(); ++d) {
      start.push_back(static_cast<size_t>(dimension_start(d, true)));
      stride.push_back(dimension_stride(d, true));
      // DAP2 stops are inclusive, hence the + 1. A constraint of [2:3:10] gives (10 - 2) / 3 + 1 =
      // 3 values, those at indices 2, 5 and 8. The arguments "true" ask for the constrained
      // bounds, not the full dimension.
      count.push_back(static_cast<size_t>((dimension_stop(d, true) - dimension_start(d, true)) / stride.back() + 1));
      n *= count.back();
    }
    bool ok = nc_inq_varid(ncid, name().c_str(), &varid) == NC_NOERR;
    if (ok && type_ == NC_FLOAT) {
      // The element type of the buffer must be the one of the prototype, as set_value checks it
      // against the array's own type. That is why each netCDF type has its branch.
      std::vector<libdap::dods_float32> v(n);
      ok = nc_get_vars_float(ncid, varid, start.data(), count.data(), stride.data(), v.data()) == NC_NOERR;
      set_value(v, static_cast<int>(n));
    } else if (ok && type_ == NC_DOUBLE) {
      std::vector<libdap::dods_float64> v(n);
      ok = nc_get_vars_double(ncid, varid, start.data(), count.data(), stride.data(), v.data()) == NC_NOERR;
      set_value(v, static_cast<int>(n));
    } else if (ok && type_ == NC_SHORT) {
      std::vector<libdap::dods_int16> v(n);
      ok = nc_get_vars_short(ncid, varid, start.data(), count.data(), stride.data(), v.data()) == NC_NOERR;
      set_value(v, static_cast<int>(n));
    } else if (ok && type_ == NC_INT) {
      std::vector<libdap::dods_int32> v(n);
      ok = nc_get_vars_int(ncid, varid, start.data(), count.data(), stride.data(), v.data()) == NC_NOERR;
      set_value(v, static_cast<int>(n));
    }
    nc_close(ncid);
    set_read_p(true);
    return ok;
  }

 private:
  std::string file_;
  nc_type type_;
};

// The four types here are those NcArray::read() has branches for; a new one needs both. The caller
// owns the object returned, and null means the variable is not served.
libdap::BaseType* prototype(nc_type type, const std::string& name) {
  switch (type) {
    case NC_FLOAT: return new libdap::Float32(name);
    case NC_DOUBLE: return new libdap::Float64(name);
    case NC_SHORT: return new libdap::Int16(name);
    case NC_INT: return new libdap::Int32(name);
    default: return nullptr;
  }
}

// Text is accepted here though prototype() refuses it, so text attributes are served while text
// variables are not. Null makes addAttributes() pass over the attribute.
const char* dapType(nc_type type) {
  switch (type) {
    case NC_CHAR: return "String";
    case NC_FLOAT: return "Float32";
    case NC_DOUBLE: return "Float64";
    case NC_SHORT: return "Int16";
    case NC_INT: return "Int32";
    default: return nullptr;
  }
}

// DAS strings stand in quotes, so a quote or backslash inside gets a backslash in front: a "b"
// becomes "a \"b\"".
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Serves a variable and the file as a whole: only the count is asked for differently, the later
// calls take NC_GLOBAL in place of a variable id.
void addAttributes(int ncid, int varid, libdap::AttrTable& table) {
  int natts = 0;
  if (varid == NC_GLOBAL) nc_inq_natts(ncid, &natts);
  else nc_inq_varnatts(ncid, varid, &natts);
  for (int a = 0; a < natts; ++a) {
    char name[NC_MAX_NAME + 1] = {};
    nc_type type = NC_NAT;
    size_t length = 0;
    nc_inq_attname(ncid, varid, a, name);
    nc_inq_att(ncid, varid, name, &type, &length);
    const char* kind = dapType(type);
    if (!kind) continue;
    if (type == NC_CHAR) {
      // netCDF does not promise a terminating zero in text attributes. The extra zeroed byte
      // supplies one, and makes an attribute of length 0 an empty string.
      std::vector<char> text(length + 1, '\0');
      nc_get_att_text(ncid, varid, name, text.data());
      table.append_attr(name, kind, quoted(text.data()));
      continue;
    }
    // A double holds every float, short and int exactly, so one read covers all the numeric types
    // let through by dapType().
    std::vector<double> values(length);
    nc_get_att_double(ncid, varid, name, values.data());
    for (double v : values) {
      char number[64];
      std::snprintf(number, sizeof number, "%.17g", v);
      // Appending under a name already present adds a further value to that attribute, so an
      // attribute of three numbers ends as one entry with three values. 17 significant digits are
      // enough to get the same double back.
      table.append_attr(name, kind, number);
    }
  }
}

// The fixture's variables as DAP2 arrays and its attributes.
void describe(const std::string& file, libdap::DDS& dds, libdap::DAS& das) {
  int ncid = -1, nvars = 0;
  if (nc_open(file.c_str(), NC_NOWRITE, &ncid) != NC_NOERR) return;
  nc_inq_nvars(ncid, &nvars);
  for (int v = 0; v < nvars; ++v) {
    char name[NC_MAX_NAME + 1] = {};
    nc_type type = NC_NAT;
    int ndims = 0, dims[NC_MAX_VAR_DIMS];
    nc_inq_var(ncid, v, name, &type, &ndims, dims, nullptr);
    libdap::BaseType* proto = prototype(type, name);
    // Scalars are left out along with unsupported types, and their attributes with them. A scalar
    // of a known type does have a prototype to free; deleting null does nothing.
    if (!proto || ndims == 0) {
      delete proto;
      continue;
    }
    NcArray array(name, proto, file, type);
    // The array made its own copy of the prototype in the constructor, just as add_var below
    // stores a duplicate of the local array.
    delete proto;
    for (int d = 0; d < ndims; ++d) {
      char dimName[NC_MAX_NAME + 1] = {};
      size_t length = 0;
      nc_inq_dim(ncid, dims[d], dimName, &length);
      // The dimensions go in file order, the order in which read() later hands start, count and
      // stride to netCDF.
      array.append_dim(static_cast<int>(length), dimName);
    }
    dds.add_var(&array);
    addAttributes(ncid, v, *das.add_table(name, new libdap::AttrTable));
  }
  addAttributes(ncid, NC_GLOBAL, *das.add_table("NC_GLOBAL", new libdap::AttrTable));
  nc_close(ncid);
}

std::string urlDecoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Two characters must follow the percent sign: "%5B" becomes "[", while a cut-off "%5" at the
    // end is copied as it is. Clients may escape the brackets of a constraint this way.
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The response to "GET <target>": the DAP2 object asked for, or 404.
std::string respond(const std::string& file, const std::string& dataset, const std::string& target) {
  const size_t question = target.find('?');
  const std::string path = target.substr(0, question);
  const std::string ce = question == std::string::npos ? "" : urlDecoded(target.substr(question + 1));
  const std::string prefix = "/" + dataset + ".";
  // For the dataset ctd.nc the prefix is "/ctd.nc.", so "/ctd.nc.dods" gives "dods". A path of
  // another dataset gives an empty kind and ends in the 404 below.
  const std::string kind = path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : "";
  if (kind != "dds" && kind != "das" && kind != "dods") return "HTTP/1.0 404 Not Found\r\n\r\n";
  libdap::BaseTypeFactory factory;
  libdap::DDS dds(&factory, dataset.substr(0, dataset.rfind('.')));
  libdap::DAS das;
  // The fixture is described anew for each request, so a constraint applied to one response cannot
  // mark variables in the next.
  describe(file, dds, das);
  libdap::ConstraintEvaluator eval;
  libdap::DODSFilter filter;
  filter.set_dataset_name(file);
  filter.set_ce(ce);
  std::ostringstream out;
  try {
    // The filter writes the status line and headers itself, which is why none are added to a
    // successful response.
    if (kind == "das") filter.send_das(out, das);
    else if (kind == "dds") filter.send_dds(out, dds, eval, true);
    else filter.send_data(dds, eval, out);
  } catch (const libdap::Error& e) {
    // libdap throws on a constraint it cannot parse or apply; what had been written to out is
    // dropped in favour of the error text.
    return "HTTP/1.0 400 Bad Request\r\n\r\n" + e.get_error_message();
  }
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string file = argv[1];
  const std::string dataset = file.substr(file.find_last_of('/') + 1);
  const int maxRequests = argc > 3 ? std::atoi(argv[3]) : 500;
  const int maxSeconds = argc > 4 ? std::atoi(argv[4]) : 120;

  const int server = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, and getsockname() then puts the chosen one into
  // address. Tests running side by side therefore do not compete for a port.
  address.sin_port = 0;
  socklen_t size = sizeof address;
  if (server < 0 || bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(server, 16) != 0 || getsockname(server, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    return 3;
  {
    const std::string temporary = std::string(argv[2]) + ".tmp";
    // The stream is a temporary, closed at the end of this statement. The rename after it makes
    // the port file appear complete, so a test waiting for the file to exist cannot read half a
    // number.
    std::ofstream(temporary) << ntohs(address.sin_port) << "\n";
    std::rename(temporary.c_str(), argv[2]);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(maxSeconds);
  // The loop has no step of its own: served grows only with an accepted connection. The 200 ms
  // poll lets an idle server notice its deadline.
  for (int served = 0; served < maxRequests && std::chrono::steady_clock::now() < deadline;) {
    pollfd ready{server, POLLIN, 0};
    if (poll(&ready, 1, 200) <= 0) continue;
    const int client = accept(server, nullptr, nullptr);
    if (client < 0) continue;
    ++served;
    std::string request;
    char buffer[4096];
    // A GET has no body, so the blank line ends the request. A client silent for 2 seconds, or one
    // sending 64 KiB without a blank line, ends the reading too, and what came is parsed as it is.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      pollfd in{client, POLLIN, 0};
      if (poll(&in, 1, 2000) <= 0) break;
      const ssize_t got = recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      request.append(buffer, static_cast<size_t>(got));
    }
    std::string response = "HTTP/1.0 400 Bad Request\r\n\r\n";
    std::istringstream line(request);
    std::string method, target;
    if (line >> method >> target && method == "GET") response = respond(file, dataset, target);
    for (size_t sent = 0; sent < response.size();) {
      // send() may take only part of a large response, hence the loop. MSG_NOSIGNAL turns a client
      // that has gone into an error return, where SIGPIPE would end the server.
      const ssize_t put = send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
      if (put <= 0) break;
      sent += static_cast<size_t>(put);
    }
    // Closing the sending side marks the end of the body for an HTTP/1.0 client that was given no
    // length.
    shutdown(client, SHUT_WR);
    close(client);
  }
  close(server);
  return 0;
}
