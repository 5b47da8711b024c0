#pragma once

#include <exception>

// Shows a failure in an error box: a server refusal by its own primary message, without the server's
// "ERROR:" prefix, context lines or state code.
void MostraErro(const std::exception& e);
