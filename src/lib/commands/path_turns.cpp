#include "commands/path_turns.h"

#include "commands/file_work_stop.h"

#include <algorithm>
#include <cassert>
#include <deque>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace hmi::commands {

namespace {

struct Turn {
    PathTurns::Body body;
    CommandCall call;
};

// The same text for the spellings of one path that differ only in how they
// say it ("./a", "a", "b/../a" from the working folder); the text itself
// when the working folder cannot be had.
std::string turn_key_of(std::string const& path)
{
    std::error_code error;
    auto const absolute = std::filesystem::absolute(path, error);
    if (error)
        return path;
    return absolute.lexically_normal().string();
}

}

struct PathTurns::State : std::enable_shared_from_this<State> {
    explicit State(TaskStarter start)
        : start_task(std::move(start))
    {
    }

    class TakenTurn;

    void hand_in(std::string key, Turn turn);
    void start(std::string key, Turn turn);
    void end_turn(std::string const& key);
    void refuse_waiting(std::string const& key);
    void stop();

    TaskStarter start_task;
    StopSignal stop_signal;
    std::mutex mutex;
    // One entry per path whose turn is taken, holding the calls that wait
    // for it in the order they came.
    std::unordered_map<std::string, std::deque<Turn>> waiting;
    bool stopped = false;
};

// The turn one call takes. It ends when the task that carries it goes, run
// or dropped unrun, so that the path's next call always gets its turn.
class PathTurns::State::TakenTurn {
public:
    TakenTurn(std::shared_ptr<State> state, std::string key, Turn turn)
        : m_state(std::move(state))
        , m_key(std::move(key))
        , m_turn(std::move(turn))
    {
    }
    TakenTurn(TakenTurn const&) = delete;
    TakenTurn& operator=(TakenTurn const&) = delete;

    ~TakenTurn()
    {
        // Only a runtime that stops drops a task, and it drops every task
        // started after it too: the path's waiting calls are answered at
        // once instead of each being started only to be dropped, which
        // would nest one ending in the next for as long as the path's queue.
        if (m_turn) {
            m_turn->call.responder.reject(file_work_stopped_text);
            m_turn.reset();
            m_state->refuse_waiting(m_key);
            return;
        }
        m_state->end_turn(m_key);
    }

    void run()
    {
        WatchingStopSignal const watching(m_state->stop_signal);
        // The turn is there from the start until this, run once, or the
        // destructor of a task that never ran takes it.
        Turn turn = std::move(*m_turn); // NOLINT(bugprone-unchecked-optional-access)
        m_turn.reset();
        turn.call.responder.settle(turn.body(turn.call));
    }

private:
    std::shared_ptr<State> m_state;
    std::string m_key;
    std::optional<Turn> m_turn;
};

// The first call on a path takes its turn at once; a later one waits for
// the calls before it. Nothing is started or answered while the lock is
// held: a starter may run the task before it returns, and an answer may run
// the caller's code, which may hand in another call.
void PathTurns::State::hand_in(std::string key, Turn turn)
{
    bool refused = false;
    {
        std::lock_guard lock(mutex);
        refused = stopped;
        if (!refused) {
            auto [entry, first] = waiting.try_emplace(key);
            if (!first) {
                entry->second.push_back(std::move(turn));
                return;
            }
        }
    }
    if (refused) {
        turn.call.responder.reject(file_work_stopped_text);
        return;
    }
    start(std::move(key), std::move(turn));
}

void PathTurns::State::start(std::string key, Turn turn)
{
    // The task is copied as the runtime keeps it, and the turn is one: it is
    // shared, and it ends with the last copy.
    auto taken = std::make_shared<TakenTurn>(shared_from_this(), std::move(key), std::move(turn));
    start_task([taken] { taken->run(); });
}

void PathTurns::State::end_turn(std::string const& key)
{
    std::optional<Turn> next;
    {
        std::lock_guard lock(mutex);
        auto const entry = waiting.find(key);
        assert(entry != waiting.end() && "a turn ended on a path that had none");
        if (entry->second.empty()) {
            waiting.erase(entry);
        } else {
            next = std::move(entry->second.front());
            entry->second.pop_front();
        }
    }
    if (next)
        start(key, std::move(*next));
}

void PathTurns::State::refuse_waiting(std::string const& key)
{
    std::deque<Turn> refused;
    {
        std::lock_guard lock(mutex);
        auto const entry = waiting.find(key);
        assert(entry != waiting.end() && "a turn ended on a path that had none");
        refused = std::move(entry->second);
        waiting.erase(entry);
    }
    for (auto& turn : refused)
        turn.call.responder.reject(file_work_stopped_text);
}

void PathTurns::State::stop()
{
    std::vector<Turn> refused;
    {
        std::lock_guard lock(mutex);
        stopped = true;
        for (auto& [key, calls] : waiting) {
            std::ranges::move(calls, std::back_inserter(refused));
            calls.clear();
        }
    }
    stop_signal.request();
    for (auto& turn : refused)
        turn.call.responder.reject(file_work_stopped_text);
}

void PathTurns::StopTurns::operator()() const
{
    state->stop();
}

PathTurns::PathTurns(TaskStarter start_task, std::stop_token stop)
    : m_state(std::make_shared<State>(std::move(start_task)))
    , m_on_stop(std::move(stop), StopTurns { m_state })
{
}

void PathTurns::run_in_turn(std::string const& path, Body body, CommandCall call)
{
    m_state->hand_in(turn_key_of(path), Turn { body, std::move(call) });
}

}
