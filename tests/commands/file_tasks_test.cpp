// The file commands run on the workers, never on the thread that dispatches
// them: the calls on one file run in the order they came, whatever order the
// workers would end them in, while a save that waits on a pipe nobody reads
// holds up no other file and ends, answered as failed, once the program's
// end stops the file work.

#include "child_process.h"
#include "file_calls.h"
#include "file_fixture.h"
#include "task_workers.h"

#include "commands/file_work_stop.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace {

using hmi::testing::Answers;
using hmi::testing::FileCommands;
using hmi::testing::TaskWorkers;
using hmi::testing::load_call;
using hmi::testing::outcome;
using hmi::testing::save_call;
using namespace hmi;

constexpr int save_count = 40;

TEST_F(FileCommands, FileCallsLeaveTheDispatchingThreadAndRunInTheOrderTheyCameOnEachFile)
{
    std::string const project = path("project.thmi");
    // Two spellings of one path share its turn.
    std::string const same_project = (m_directory / "." / "project.thmi").string();
    std::string const other = path("other.thmi");
    Answers answers;
    TaskWorkers workers(4, TaskWorkers::Start::Held);
    commands::Dispatcher dispatcher({ .start_task = workers.starter() });

    for (int index = 0; index < save_count; ++index) {
        std::string const name = "save " + std::to_string(index);
        dispatcher.dispatch(
            save_call(index % 2 ? project : same_project, "text " + std::to_string(index), answers, name));
        dispatcher.dispatch(save_call(other, "other " + std::to_string(index), answers, "other " + name));
    }
    dispatcher.dispatch(load_call(project, answers, "load after the saves"));
    dispatcher.dispatch(save_call(project, "text after the load", answers, "save after the load"));
    EXPECT_FALSE(answers.now("save 0").has_value()) << "the first save was answered on the dispatching thread";
    EXPECT_FALSE(answers.now("load after the saves").has_value()) << "the load was answered on the dispatching thread";

    workers.let_go();
    std::string const last_text = "text " + std::to_string(save_count - 1);
    EXPECT_EQ(outcome(answers.wait_for("load after the saves")), "resolved: " + last_text);
    EXPECT_EQ(outcome(answers.wait_for("save after the load")), "resolved");
    for (int index = 0; index < save_count; ++index) {
        std::string const name = "save " + std::to_string(index);
        EXPECT_EQ(outcome(answers.wait_for(name)), "resolved") << name;
        EXPECT_EQ(outcome(answers.wait_for("other " + name)), "resolved") << name;
    }
    EXPECT_EQ(read_raw(project), "text after the load");
    EXPECT_EQ(read_raw(other), "other " + std::to_string(save_count - 1));
}

// More than a pipe holds, so the save waits for a reader that never reads.
std::string const more_than_a_pipe_holds(std::size_t { 1 } << 20, 'x');

TEST_F(FileCommands, ASaveIntoAPipeNobodyReadsHoldsUpNoOtherFileAndTheStopEndsIt)
{
    std::string const pipe = path("pipe-nobody-reads");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    int const reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    std::string const project = path("project.thmi");

    // In a child, so that a save the stop does not end fails the test as a
    // hang instead of hanging it.
    auto const seen = hmi::testing::run_in_child([&] {
        Answers answers;
        std::stop_source stop;
        TaskWorkers workers(4, TaskWorkers::Start::Running);
        commands::Dispatcher dispatcher({ .start_task = workers.starter(), .stop_file_work = stop.get_token() });

        dispatcher.dispatch(save_call(pipe, more_than_a_pipe_holds, answers, "stuck save"));
        dispatcher.dispatch(save_call(pipe, "later", answers, "save waiting behind it"));
        dispatcher.dispatch(save_call(project, "text", answers, "save of another file"));
        dispatcher.dispatch(load_call(project, answers, "load of another file"));
        std::string text = "while stuck: " + outcome(answers.wait_for("save of another file")) + ", "
            + outcome(answers.wait_for("load of another file")) + ", the pipe's saves "
            + (answers.now("stuck save") || answers.now("save waiting behind it") ? "answered" : "pending");

        stop.request_stop();
        dispatcher.dispatch(save_call(project, "after the stop", answers, "save after the stop"));
        text += "; stopped: " + outcome(answers.wait_for("stuck save")) + ", "
            + outcome(answers.wait_for("save waiting behind it")) + ", "
            + outcome(answers.wait_for("save after the stop"));
        return text;
    });
    close(reader);

    std::string const stopped = std::string("rejected: ") + commands::file_work_stopped_text;
    EXPECT_EQ(seen,
        "while stuck: resolved, resolved: text, the pipe's saves pending; stopped: " + stopped + ", " + stopped + ", "
            + stopped);
    EXPECT_EQ(read_raw(project), "text");
}

// A hard-linked file is written in place under a lock, and another program
// may hold its lock for as long as it likes: the save waits for it a few
// seconds, and the program's end stops that wait sooner, leaving the text as
// it was.
TEST_F(FileCommands, TheStopEndsASaveWaitingForAnotherProgramsLock)
{
    std::string const project = path("project.thmi");
    write_raw(project, "old text");
    ASSERT_EQ(link(project.c_str(), path("second-link.thmi").c_str()), 0);
    // Another open file description conflicts as another program's would.
    int const holder = open(project.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    struct flock whole_file {};
    whole_file.l_type = F_WRLCK;
    whole_file.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(holder, F_OFD_SETLK, &whole_file), 0);

    auto const seen = hmi::testing::run_in_child([&] {
        Answers answers;
        std::stop_source stop;
        TaskWorkers workers(2, TaskWorkers::Start::Running);
        commands::Dispatcher dispatcher({ .start_task = workers.starter(), .stop_file_work = stop.get_token() });
        dispatcher.dispatch(save_call(project, "new text", answers, "save"));
        std::string text = outcome(answers.wait_for("save", std::chrono::seconds(1)));
        stop.request_stop();
        return text + "; stopped: " + outcome(answers.wait_for("save"));
    });
    close(holder);

    EXPECT_EQ(seen, std::string("rejected: <no answer>; stopped: rejected: ") + commands::file_work_stopped_text);
    EXPECT_EQ(read_raw(project), "old text");
}

// A runtime that stops drops its queued tasks unrun: their calls, and the
// calls that waited for their turn behind them, are answered all the same.
TEST_F(FileCommands, CallsWhoseTasksAStoppingRuntimeDropsAreAnsweredAsStopped)
{
    std::string const project = path("project.thmi");
    Answers answers;
    {
        TaskWorkers workers(1, TaskWorkers::Start::Held);
        commands::Dispatcher dispatcher({ .start_task = workers.starter() });
        dispatcher.dispatch(save_call(project, "first", answers, "dropped save"));
        dispatcher.dispatch(save_call(project, "second", answers, "save behind it"));
        dispatcher.dispatch(load_call(project, answers, "load behind them"));
    }
    std::string const stopped = std::string("rejected: ") + commands::file_work_stopped_text;
    for (char const* name : { "dropped save", "save behind it", "load behind them" })
        EXPECT_EQ(outcome(answers.wait_for(name)), stopped) << name;
    EXPECT_FALSE(std::filesystem::exists(project));
}

// However many calls wait behind a dropped one, they are answered without
// each being started only to be dropped in turn.
TEST_F(FileCommands, ALongQueueBehindADroppedCallIsAnsweredAsStopped)
{
    constexpr int queued = 50000;
    std::string const project = path("project.thmi");
    auto const seen = hmi::testing::run_in_child([&] {
        Answers answers;
        {
            TaskWorkers workers(1, TaskWorkers::Start::Held);
            commands::Dispatcher dispatcher({ .start_task = workers.starter() });
            for (int index = 0; index < queued; ++index)
                dispatcher.dispatch(save_call(project, "text", answers, "save " + std::to_string(index)));
        }
        return outcome(answers.wait_for("save 0"))
            + "; last: " + outcome(answers.wait_for("save " + std::to_string(queued - 1)));
    });
    std::string const stopped = std::string("rejected: ") + commands::file_work_stopped_text;
    EXPECT_EQ(seen, stopped + "; last: " + stopped);
}

}
