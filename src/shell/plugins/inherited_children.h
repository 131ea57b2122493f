#pragma once

#include <sys/types.h>

#include <vector>

namespace hmi::shell {

// The processes that are children of this one now, found in /proc.
std::vector<pid_t> child_processes();

// A restart replaces the program's image in place (process plug-in,
// restart), and the children of the old image stay children of the new
// one: the old web view's processes, which end once the old image is gone.
// Nothing in the new image knows them, so they would stay zombies. Called at
// start, before the new image starts any process of its own, this waits for
// each of them on a thread of its own, and for no other child, so the
// children the web view starts later stay its own to wait for.
void reap_inherited_children();

}
