#pragma once

#include "commands/call.h"
#include "commands/task_starter.h"

#include <memory>
#include <stop_token>
#include <string>

namespace hmi::commands {

// Runs the file commands on the workers in turns, one turn per file: the
// calls that name one path run one after the other, in the order they were
// handed in, so that a later save always leaves the later text and a load
// after a save reads what was saved; calls on other paths run beside them,
// so that a save waiting on a pipe holds up no other file (it holds one
// worker while it waits, and the shell's runtime starts another for the
// tasks that find every worker busy). Handing the calls in on the thread
// that dispatches them makes their order the page's.
//
// Paths are told apart by their text made absolute and lexically normal,
// which takes no look at the file system (a look may itself wait, on a
// network file system): two names of one file through a link count as two
// files, and their calls keep no order between them.
//
// Once `stop` is requested, the turn that runs gives up where it would wait
// without end (see StopSignal), and every call still waiting for its turn,
// or handed in later, is answered with file_work_stopped_text. A call whose
// task the runtime drops unrun is answered so too.
class PathTurns {
public:
    using Body = Answer (*)(CommandCall const&);

    PathTurns(TaskStarter start_task, std::stop_token stop);
    PathTurns(PathTurns const&) = delete;
    PathTurns& operator=(PathTurns const&) = delete;

    // Runs body(call) on a worker in the turn of `path` and settles the call
    // with its answer.
    void run_in_turn(std::string const& path, Body body, CommandCall call);

private:
    struct State;
    struct StopTurns {
        std::shared_ptr<State> state;
        void operator()() const;
    };

    // Shared with the tasks, which may end after the dispatcher has gone.
    std::shared_ptr<State> m_state;
    std::stop_callback<StopTurns> m_on_stop;
};

}
