#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The program and its arguments for opening one address with a desktop
// entry's Exec value, read as freedesktop.org desktop entries define it: first the
// string escapes of the value (\s \n \t \r \\), then the quoting (double
// quotes; inside them a backslash escapes ", `, $ and \). The field codes %u,
// %U, %f and %F become the address, %% a percent sign; every other field code
// is dropped, with the argument it stood alone in. A line without a file or
// address code gets the address as its last argument. Empty when the line
// names no program or leaves a quote open.
std::vector<std::string> ExecArguments(std::string_view execValue, const std::string& address);

} // namespace platform
