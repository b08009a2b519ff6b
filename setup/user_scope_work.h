#pragma once
// A copy of the installer started by a removal under sudo to work as the
// user whose installation it is (setup/user_scope.h): it serves that one
// request and ends.

// Reads the work from descriptor 3, does it in this process's own scope
// (the registration looked up, the removal, or its script), and writes the
// messages it showed and its reply to descriptor 4. Gives the exit status:
// 0 for done.
int ServeUserScopeWork();
