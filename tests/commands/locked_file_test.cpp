// Another program may keep a project file locked for as long as it likes: a
// save into the file (here: one with a second hard link, which is written in
// place) and a load wait for the lock a few seconds, then answer that the
// file is locked, and the calls that waited behind them on the same file are
// answered in their turn. A load takes a read lock, which other readers
// share.

#include "child_process.h"
#include "file_calls.h"
#include "file_fixture.h"
#include "lock_holder.h"
#include "task_workers.h"

#include "commands/file_lock.h"

#include <fcntl.h>
#include <future>

namespace {

using hmi::testing::Answers;
using hmi::testing::FileCommands;
using hmi::testing::LockHolder;
using hmi::testing::TaskWorkers;
using hmi::testing::load_call;
using hmi::testing::outcome;
using hmi::testing::save_call;
using namespace hmi;

std::string const old_text = "{\"screens\":[\"old\"]}";

hmi::testing::ChildSetting within(unsigned seconds)
{
    hmi::testing::ChildSetting setting;
    setting.timeout_seconds = seconds;
    return setting;
}

class LockedFile : public FileCommands {
protected:
    // A project file with a second name, so that a save goes into the file.
    std::pair<std::string, std::string> hard_linked_project(char const* name)
    {
        std::string const project = path((std::string(name) + ".thmi").c_str());
        std::string const second = path((std::string(name) + "-second-link.thmi").c_str());
        write_raw(project, old_text);
        EXPECT_EQ(link(project.c_str(), second.c_str()), 0);
        return { project, second };
    }
};

enum class Call { Save, LoadThroughTheSecondLink };

struct LockCase {
    char const* name;
    LockHolder::Kind lock;
    Call call;
    // With the file's path in place of %s.
    char const* expected;
};

TEST_F(LockedFile, ASaveOrLoadThatAnotherProgramsLockHoldsOffAnswersThatTheFileIsLocked)
{
    using enum LockHolder::Kind;
    LockCase const cases[] = {
        { "save-under-a-write-lock", Write, Call::Save, "%s is locked by another program" },
        { "load-under-a-write-lock", Write, Call::LoadThroughTheSecondLink, "%s is locked by another program" },
        { "save-under-a-read-lock", Read, Call::Save, "%s is locked by another program" },
        { "load-under-a-read-lock", Read, Call::LoadThroughTheSecondLink, "resolved" },
    };
    struct Row {
        std::string called_path;
        std::unique_ptr<LockHolder> holder;
    };
    std::vector<Row> rows;
    for (auto const& row : cases) {
        auto const [project, second] = hard_linked_project(row.name);
        rows.push_back({ row.call == Call::Save ? project : second, std::make_unique<LockHolder>(project, row.lock) });
        ASSERT_TRUE(rows.back().holder->holds()) << row.name;
    }

    // Side by side, as each waits out the lock; in a child, so that a wait
    // without end fails the test as a hang instead of hanging it.
    std::string const seen = hmi::testing::run_in_child([&] {
        std::vector<std::future<std::string>> answers;
        for (std::size_t index = 0; index < std::size(cases); ++index) {
            answers.push_back(std::async(std::launch::async, [&, index] {
                auto const& called = rows[index].called_path;
                auto const answer
                    = cases[index].call == Call::Save ? save(called, "{\"screens\":[\"new\"]}") : load(called);
                if (!answer)
                    return answer.error();
                return answer->is_string() && answer->as_string() != old_text ? std::string("another text")
                                                                              : "resolved";
            }));
        }
        std::string text;
        for (auto& answer : answers)
            text += answer.get() + "\n";
        return text;
    }, within(30));

    std::string expected;
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        std::string line = cases[index].expected;
        if (auto const mark = line.find("%s"); mark != std::string::npos)
            line.replace(mark, 2, rows[index].called_path);
        expected += line + "\n";
    }
    EXPECT_EQ(seen, expected);
    rows.clear();
    for (auto const& row : cases)
        EXPECT_EQ(read_raw(path((std::string(row.name) + ".thmi").c_str())), old_text) << row.name;
}

// The page's second Save and its loads wait on the file's turn behind the
// save that waits for the lock: once that one has its answer, they are
// answered too, and once the lock has gone, they succeed.
TEST_F(LockedFile, TheCallsWaitingBehindALockedSaveAreAnswered)
{
    auto const [project, second] = hard_linked_project("project");
    LockHolder const holder(project, LockHolder::Kind::Write);
    ASSERT_TRUE(holder.holds());

    std::string const seen = hmi::testing::run_in_child([&] {
        Answers answers;
        std::stop_source stop;
        TaskWorkers workers(4, TaskWorkers::Start::Running);
        commands::Dispatcher dispatcher({ .start_task = workers.starter(), .stop_file_work = stop.get_token() });
        dispatcher.dispatch(save_call(project, "first save", answers, "first save"));
        dispatcher.dispatch(save_call(project, "second save", answers, "second save"));
        dispatcher.dispatch(load_call(project, answers, "load"));
        auto const limit = commands::lock_wait_limit * 3;
        std::string text = "first save: " + outcome(answers.wait_for("first save", limit));
        holder.let_go();
        text += "; second save: " + outcome(answers.wait_for("second save", limit));
        text += "; load: " + outcome(answers.wait_for("load", limit));
        // Ends whatever still waits, so that the workers can be joined.
        stop.request_stop();
        return text;
    }, within(60));

    EXPECT_EQ(seen,
        "first save: rejected: " + project
            + " is locked by another program; second save: resolved; load: resolved: second save");
    EXPECT_EQ(read_raw(second), "second save");
}

// A save into the file holds its write lock while the text is part new and
// part old (here another program's, which has written the start of its new
// text): a load through the file's other name waits for it and then gives
// the whole new text.
TEST_F(LockedFile, ALoadThroughAnotherNameWaitsForTheSaveIntoTheFileToEnd)
{
    auto const [project, second] = hard_linked_project("project");
    LockHolder const saver(project, LockHolder::Kind::Write);
    ASSERT_TRUE(saver.holds());
    std::string const new_text = "{}";
    ASSERT_LT(new_text.size(), old_text.size());
    int const file = open(project.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(file, 0);
    ASSERT_EQ(pwrite(file, new_text.data(), new_text.size(), 0), static_cast<ssize_t>(new_text.size()));

    std::string const seen = hmi::testing::run_in_child([&] {
        Answers answers;
        std::stop_source stop;
        TaskWorkers workers(2, TaskWorkers::Start::Running);
        commands::Dispatcher dispatcher({ .start_task = workers.starter(), .stop_file_work = stop.get_token() });
        dispatcher.dispatch(load_call(second, answers, "load"));
        std::string text = "while the text is mixed: " + outcome(answers.wait_for("load", std::chrono::seconds(1)));
        if (ftruncate(file, static_cast<off_t>(new_text.size())) != 0)
            return std::string("<no truncate>");
        saver.let_go();
        text += "; once the save has ended: " + outcome(answers.wait_for("load"));
        stop.request_stop();
        return text;
    }, within(30));
    close(file);

    EXPECT_EQ(seen, "while the text is mixed: rejected: <no answer>; once the save has ended: resolved: " + new_text);
}

// What hmi-invoke prints is what the page's call receives: the answer comes,
// within the wait, as the call's rejection.
TEST_F(LockedFile, TheLockedAnswerReachesThePage)
{
    auto const [project, second] = hard_linked_project("project");
    LockHolder const holder(project, LockHolder::Kind::Write);
    ASSERT_TRUE(holder.holds());
    auto const invoke = [](char const* command, std::string const& arguments) {
        hmi::testing::ProgramRun run;
        run.arguments = { HMI_INVOKE_PATH, command };
        run.input = arguments;
        return hmi::testing::run_program(run);
    };

    EXPECT_EQ(invoke("save_project_data", R"({"path":)" + json::quoted(project) + R"(,"data":"new"})"),
        R"({"reject":)" + json::quoted(project + " is locked by another program") + "}\n");
    EXPECT_EQ(invoke("load_project_data", R"({"path":)" + json::quoted(second) + "}"),
        R"({"reject":)" + json::quoted(second + " is locked by another program") + "}\n");
    EXPECT_EQ(read_raw(project), old_text);
}

}
