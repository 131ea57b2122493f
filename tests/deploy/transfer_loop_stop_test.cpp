// Stopping the transfer loop, as the shell does when its window has closed.

#include "commands/deploy_transfer.h"
#include "deploy_harness.h"

namespace {

using namespace hmi;
using namespace hmi::deploy_test;

std::unique_ptr<commands::DeployTransfer> deploy_to(RecordingDevice const& device,
    std::shared_ptr<std::promise<Answer>> settled)
{
    return commands::DeployTransfer::create({
        "http://" + device.address() + "/api/deploy",
        "<p>page</p>",
        "Deployed",
        commands::Responder([settled](Answer answer) { settled->set_value(std::move(answer)); }),
    });
}

// A deploy waiting on a silent device goes unanswered as soon as the loop
// stops, not after its 10 s time-out, and a deploy started later is never sent.
TEST(HttpTransferLoopStop, DropsTheDeployInFlightAtOnceAndSendsNoLaterOne)
{
    RecordingDevice silent(device_sink::silence());
    commands::HttpTransferLoop loop;
    auto in_flight = std::make_shared<std::promise<Answer>>();
    auto in_flight_answer = in_flight->get_future();
    loop.start(deploy_to(silent, in_flight));
    for (int wait = 0; wait < 1000 && silent.received().empty(); ++wait)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(silent.received().size(), 1u);

    loop.stop();
    ASSERT_EQ(in_flight_answer.wait_for(0s), std::future_status::ready)
        << "stop returned before the deploy was dropped";
    EXPECT_EQ(outcome(in_flight_answer.get()), rejected(commands::unanswered_call_text));

    auto later = std::make_shared<std::promise<Answer>>();
    auto later_answer = later->get_future();
    loop.start(deploy_to(silent, later));
    ASSERT_EQ(later_answer.wait_for(0s), std::future_status::ready);
    EXPECT_EQ(outcome(later_answer.get()), rejected(commands::unanswered_call_text));
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(silent.received().size(), 1u);
}

}
