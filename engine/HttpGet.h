#pragma once
// One plain HTTP GET with a single deadline for all of it: name look-up, connection, request,
// head and body together. A server that trickles its answer, or announces more than it sends and
// keeps the connection open, cannot hold the caller past the deadline. A proxy named by
// HTTP_PROXY ("http://host:port") is used as the system's other HTTP clients use it.

#include <wx/string.h>

#include <string>

namespace http {

enum class GetResult {
  kBadAddress,  // not an "http://" address that can be read
  kNoAnswer,    // no connection, no complete head, an error status, or the deadline passed
  kBadBody,     // the body ended before its announced length, or was longer than allowed
  kOk,          // `body` holds the whole body
};

// GETs the address. The body is exactly the announced length, or all bytes up to the end of the
// connection when no length is announced; more than `maxBody` bytes is a bad body.
GetResult Get(const wxString& address, int seconds, size_t maxBody, std::string& body);

}  // namespace http
