#pragma once

// Paxtor's run: one instance per user and desktop, the launcher's window and its event loop. The status the
// program ends with.
int ExecutaPaxtor();
