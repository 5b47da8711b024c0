#pragma once

// The body of Marvesta's start: runs inside the program's QApplication from the number-format check to the end
// of the message loop and returns the exit status. Whatever the way out (a declined check, a failed login, the
// end of an upgrade or of a restore, the exit question), the program-wide instances are gone when it returns.
int ExecutaMarvesta();
