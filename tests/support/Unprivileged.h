#pragma once
// Runs part of a test as a user whom file modes bind. Root ignores modes, so a folder
// of mode 000 is unreadable only to another user: under root the part runs in a child
// process switched to the user "nobody"; under any other user, in a child all the same,
// so that what it does to the process stays there.
//
//     std::string why, err;
//     const int status = testing_support::runUnprivileged([&] { ...; return 0; }, &why, &err);
//     if (status < 0)
//         GTEST_SKIP() << why;
//
// The child cannot report test failures itself: the part returns a status (0-99) and
// writes what went wrong to stderr, which comes back in `err`. Folders it must reach
// need modes that let others in (a TempDirectory's 0755 does).

#include <functional>
#include <string>

namespace testing_support {

// The part's status; 100 + the signal, with `why` set, when a signal ended it; -1 with
// `why` set when no user bound by modes can be had.
int runUnprivileged(const std::function<int()>& part, std::string* why, std::string* err = nullptr);

} // namespace testing_support
