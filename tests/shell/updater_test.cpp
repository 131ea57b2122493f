// The updater against an update server on loopback: HTTPS with a
// certificate the test makes and trusts for itself, a minisign key pair made
// here, and a copy of a program file in a folder of the test's own.

#include "fake_application.h"
#include "loopback_https_server.h"
#include "loopback_listener.h"
#include "minisign_test_key.h"

#include "json/writer.h"
#include "shell/plugins/http_get.h"
#include "shell/plugins/updater_plugin.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <future>
#include <sstream>

namespace {

using namespace hmi;
using namespace hmi::shell;
using fakes::FakeApplication;
using fakes::LoopbackHttpsServer;
using fakes::TestKey;

// No assets are needed here; the context still supplies the running version 1.0.1 that check_path
// builds in.
AssetTable const no_assets {};
// Two different byte strings, so reading the program file tells which one is installed.
std::string const old_program = "#!/bin/sh\necho old program\n";
std::string const new_program = "#!/bin/sh\necho new program 1.2.0\n";

// Reads the whole file in binary, so the comparison with old_program or new_program is byte for
// byte.
std::string read_file(std::filesystem::path const& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// uname's machine field, which stands where the endpoint template has {{arch}}, so the server is
// answered at the path the plugin asks for.
std::string machine_name()
{
    utsname names {};
    uname(&names);
    return names.machine;
}

// File names only, sorted, so the listing can be compared with an expected vector whatever order
// the directory yields.
std::vector<std::string> folder_entries(std::filesystem::path const& folder)
{
    std::vector<std::string> names;
    for (auto const& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

// The most this process has held in memory at once since the last reset.
std::uint64_t peak_resident_bytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:"))
            return std::stoull(line.substr(6)) * 1024;
    }
    return 0;
}

void reset_peak_resident_bytes()
{
    // Resets the high-water mark that VmHWM reports, so each measurement covers only the call that
    // follows.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The sanitizer build keeps freed memory aside for a while, so there the
// peak says nothing about what was held at once.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool peak_shows_what_was_held = false;
#else
constexpr bool peak_shows_what_was_held = true;
#endif

// A host on 127.0.0.1 that takes every connection and then says nothing,
// as a hung update server or a stalled download does.
class SilentHost {
public:
    // Listens on a loopback port and accepts on its own thread until the destructor shuts the
    // listener down; accepted sockets are kept open but never read or written, so a client
    // connecting waits for an answer that never comes.
    SilentHost()
    {
        auto const listener = fakes::listen_on_loopback("the silent host");
        m_listener = listener.socket;
        m_port = listener.port;
        m_thread = std::thread([this] {
            // accept fails once the listening socket is shut down, which ends the loop.
            for (int connection; (connection = accept(m_listener, nullptr, nullptr)) >= 0;) {
                // Only the accept thread touches m_connections until the destructor joins it, so
                // the vector needs no lock.
                m_connections.push_back(connection);
                ++m_accepted;
            }
        });
    }

    ~SilentHost()
    {
        // Shutting the listener down first wakes the blocked accept so the thread can be joined;
        // the held connections are closed only after that.
        shutdown(m_listener, SHUT_RDWR);
        close(m_listener);
        m_thread.join();
        for (int connection : m_connections)
            close(connection);
    }

    // An https URL although the host never speaks TLS, so a client's handshake waits on silence.
    std::string url(std::string_view path) const
    {
        return "https://127.0.0.1:" + std::to_string(m_port) + std::string(path);
    }
    int connections() const { return m_accepted; }

private:
    int m_listener = -1;
    std::uint16_t m_port = 0;
    // Atomic because the accept thread counts while tests read it through connections.
    std::atomic<int> m_accepted = 0;
    std::vector<int> m_connections;
    std::thread m_thread;
};

// Each test gets a fresh folder named after the process id with a generated certificate and an
// install folder holding old_program, a loopback HTTPS server using that certificate, and an
// application context that trusts it as the update authority.
class UpdaterOverLoopback : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GE(sodium_init(), 0);
        m_folder = std::filesystem::temp_directory_path() / ("hmi-updater-test-" + std::to_string(getpid()));
        // Clears what an earlier run with the same process id may have left before the folders are
        // made.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder / "certificate");
        std::filesystem::create_directories(m_folder / "install");
        fakes::make_loopback_certificate(m_folder / "certificate");
        // Pointing the context at the generated certificate lets the updater accept the loopback
        // server; RefusesAServerWhoseCertificateIsNotTrusted clears it.
        m_context.update_certificate_authority = (m_folder / "certificate" / "certificate.pem").string();
        m_server = std::make_unique<LoopbackHttpsServer>(m_folder / "certificate");
        std::ofstream(program_path(), std::ios::binary) << old_program;
    }

    void TearDown() override
    {
        // The server goes before the folder that holds its certificate.
        m_server.reset();
        std::filesystem::remove_all(m_folder);
    }

    std::filesystem::path program_path() const { return m_folder / "install" / "tesarin_hmi"; }
    // The path the endpoint template yields at the running version, e.g.
    // /update/linux/x86_64/1.0.1 on such a machine.
    std::string check_path() const { return "/update/linux/" + machine_name() + "/1.0.1"; }

    // Replaces any earlier plugin with a new one whose program path is the test's copy. Without
    // endpoint_base the loopback server is used, and {{target}}, {{arch}} and {{current_version}}
    // in the template become the check_path form.
    std::expected<void, std::string> install_updater(std::string const& public_key,
        std::optional<std::string> endpoint_base = {}, UpdateLimits limits = {})
    {
        m_updater = std::make_unique<UpdaterPlugin>(
            [this]() -> std::expected<std::filesystem::path, std::string> { return program_path(); }, limits);
        json::Object settings {
            { "endpoints",
                json::Array { endpoint_base.value_or(m_server->base_url())
                    + "/update/{{target}}/{{arch}}/{{current_version}}" } },
            { "pubkey", public_key },
        };
        return m_updater->install(m_application, settings);
    }

    // Serves a release of version 1.2.0 whose archive is `served` and whose
    // signature field is `signature`, from the server or from archive_url.
    void offer_release(std::string const& served, std::string const& signature,
        std::optional<std::string> archive_url = {})
    {
        // 1.2.0 is newer than the running 1.0.1, so check reports it; notes and the date come back
        // as body and date in its answer.
        json::Object const release {
            { "version", "1.2.0" },
            { "notes", "Faster export" },
            { "pub_date", "2026-12-01T10:00:00Z" },
            { "url", archive_url.value_or(m_server->base_url() + "/archive") },
            { "signature", signature },
        };
        m_server->answer(check_path(), { 200, json::write_compact(release) });
        // The record's default url points at this path on the same server.
        m_server->answer("/archive", { 200, served });
    }

    // Runs one command and returns its answer: the responder stores it, and since the fake
    // application runs tasks at once it is set when handle returns. A missing answer becomes the
    // error no answer instead of ending the test.
    commands::Answer call(std::string command, json::Object arguments = {})
    {
        std::optional<commands::Answer> answer;
        PluginCall plugin_call { std::move(command), std::move(arguments),
            commands::Responder([&](commands::Answer given) { answer = std::move(given); }) };
        EXPECT_EQ(m_updater->handle(plugin_call), PluginHandled::Taken);
        EXPECT_TRUE(answer.has_value())
            << "the fake application runs tasks at once, so every call is answered on return";
        return answer.value_or(std::unexpected("no answer"));
    }

    // The answer, or nothing when none came within limit; the shell is then
    // shut down to end the call.
    std::optional<commands::Answer> call_within(std::chrono::seconds limit, std::string command,
        json::Object arguments = {})
    {
        auto answer = call_in_background(std::move(command), std::move(arguments));
        return answer_within(answer, limit);
    }

    // Runs call on another thread, so the test can act while the command waits, for example close
    // the update or stop the shell.
    std::future<commands::Answer> call_in_background(std::string command, json::Object arguments)
    {
        return std::async(std::launch::async, [this, command = std::move(command), arguments = std::move(arguments)] {
            return call(command, arguments);
        });
    }

    // The answer of a call in the background, or nothing when none came
    // within limit; the shell is then shut down to end the call.
    std::optional<commands::Answer> answer_within(std::future<commands::Answer>& answer, std::chrono::seconds limit)
    {
        if (answer.wait_for(limit) == std::future_status::ready)
            return answer.get();
        // After a stop the future is awaited in full, then the stop source is replaced so later
        // calls in the same test are not cancelled at once.
        m_application.shutdown.request_stop();
        answer.wait();
        m_application.shutdown = {};
        return std::nullopt;
    }

    // Runs check and returns the rid of the release it reports, or 0 when check fails or answers
    // something other than an object.
    std::uint64_t check_for_rid()
    {
        auto const update = call("check");
        if (!update || !update->is_object())
            return 0;
        return json::find_member(update->as_object(), "rid")->get<json::Unsigned>();
    }

    std::filesystem::path m_folder;
    std::unique_ptr<LoopbackHttpsServer> m_server;
    // Declared before m_application, which is built from it; members are initialised in
    // declaration order.
    ApplicationContext m_context = make_application_context(no_assets);
    FakeApplication m_application { m_context };
    // Declared last, so it is destroyed first, before the application it was installed into.
    std::unique_ptr<UpdaterPlugin> m_updater;
};

TEST_F(UpdaterOverLoopback, FindsTheNewerReleaseThenVerifiesAndReplacesTheProgramFile)
{
    TestKey const key;
    ASSERT_TRUE(install_updater(key.public_key_setting()));
    offer_release(new_program, key.signature_setting(new_program, true));

    auto const update = call("check");
    ASSERT_TRUE(update) << update.error();
    ASSERT_TRUE(update->is_object());
    auto const& record = update->as_object();
    EXPECT_EQ(*json::find_member(record, "currentVersion"), json::Value("1.0.1"));
    EXPECT_EQ(*json::find_member(record, "version"), json::Value("1.2.0"));
    EXPECT_EQ(*json::find_member(record, "date"), json::Value("2026-12-01T10:00:00Z"));
    EXPECT_EQ(*json::find_member(record, "body"), json::Value("Faster export"));
    // Only the check path was requested: check alone does not fetch the archive.
    EXPECT_EQ(m_server->requested_paths(), std::vector<std::string> { check_path() });

    // A reader that holds the old program open keeps reading the old bytes:
    // the new file is renamed over it, never written into it.
    std::ifstream held_open(program_path(), std::ios::binary);
    // rid names the update resource that check registered; download_and_install finds the release
    // through it.
    auto const rid = json::find_member(record, "rid")->get<json::Unsigned>();
    // 77 is the channel the progress events go to; delivered records it as the first member of
    // each pair.
    auto const installed = call("download_and_install", { { "rid", rid }, { "onEvent", json::Unsigned { 77 } } });
    ASSERT_TRUE(installed) << installed.error();

    EXPECT_EQ(read_file(program_path()), new_program);
    EXPECT_EQ(std::filesystem::status(program_path()).permissions() & std::filesystem::perms::owner_exec,
        std::filesystem::perms::owner_exec);
    // Only the program is left in the install folder, so no download file remains beside it.
    EXPECT_EQ(folder_entries(m_folder / "install"), std::vector<std::string> { "tesarin_hmi" });
    std::ostringstream old_bytes;
    old_bytes << held_open.rdbuf();
    EXPECT_EQ(old_bytes.str(), old_program);

    // Progress reaches the page on channel 77, opening with Started and closing with Finished.
    ASSERT_FALSE(m_application.delivered.empty());
    EXPECT_EQ(m_application.delivered.front().first, 77u);
    EXPECT_EQ(*json::find_member(m_application.delivered.front().second.as_object(), "event"), json::Value("Started"));
    EXPECT_EQ(*json::find_member(m_application.delivered.back().second.as_object(), "event"), json::Value("Finished"));
}

TEST_F(UpdaterOverLoopback, InstallsNothingWhenTheSignatureDoesNotHold)
{
    TestKey const key;
    TestKey const other;
    struct Case {
        char const* name;
        std::string served;
        std::string signature;
        std::string error;
    };
    std::string const signature = key.signature_setting(new_program, true);
    // The good signature file with only its trusted comment rewritten: what
    // an attacker who edits the comment but cannot sign sends.
    auto tampered_comment = [&] {
        // A custom trusted comment is signed, then the file is decoded and only the comment text
        // is lengthened, 16 being the length of the text replaced; the signature lines stay as
        // they were.
        auto const good = key.signature_setting(new_program, true, "timestamp:1\tfile:tesarin_hmi");
        std::string file(good.size(), '\0');
        std::size_t length = 0;
        sodium_base642bin(reinterpret_cast<unsigned char*>(file.data()), file.size(), good.data(), good.size(), nullptr,
            &length, nullptr, sodium_base64_VARIANT_ORIGINAL);
        file.resize(length);
        file.replace(file.find("file:tesarin_hmi"), 16, "file:tesarin_hmi-9.9.9");
        return fakes::base64(file.data(), file.size());
    };
    // The first two fail on the signature over the content, the third on the signature over the
    // trusted comment, each with its own text.
    Case const cases[] = {
        { "tampered archive", new_program + "rm -rf ~\n", signature,
            "the update's signature does not match its content" },
        { "signed with another key", new_program, other.signature_setting(new_program, true),
            "the update's signature does not match its content" },
        { "tampered trusted comment", new_program, tampered_comment(),
            "the update signature's trusted comment does not verify" },
    };
    ASSERT_TRUE(install_updater(key.public_key_setting()));
    for (auto const& test_case : cases) {
        // Each case offers its own release and checks again to get a rid to download.
        offer_release(test_case.served, test_case.signature);
        auto const rid = check_for_rid();
        ASSERT_NE(rid, 0u) << test_case.name;
        auto const installed = call("download_and_install", { { "rid", json::Unsigned { rid } } });
        ASSERT_FALSE(installed) << test_case.name;
        EXPECT_EQ(installed.error(), test_case.error) << test_case.name;
        EXPECT_EQ(read_file(program_path()), old_program) << test_case.name;
        // Nothing is left beside the program after a failed verification.
        EXPECT_EQ(folder_entries(m_folder / "install"), std::vector<std::string> { "tesarin_hmi" }) << test_case.name;
    }
}

TEST_F(UpdaterOverLoopback, AnswersNullWhenThereIsNoNewerRelease)
{
    TestKey const key;
    ASSERT_TRUE(install_updater(key.public_key_setting()));
    struct Case {
        char const* name;
        LoopbackHttpsServer::Answer answer;
    };
    // No content, the running version and an older one all mean no update: check answers null, not
    // an error.
    Case const cases[] = {
        { "no content", { 204, "" } },
        { "the running version", { 200, R"({"version":"1.0.1","url":"https://127.0.0.1/a","signature":"x"})" } },
        { "an older version", { 200, R"({"version":"0.9.9","url":"https://127.0.0.1/a","signature":"x"})" } },
    };
    for (auto const& test_case : cases) {
        m_server->answer(check_path(), test_case.answer);
        auto const update = call("check");
        ASSERT_TRUE(update) << test_case.name << ": " << update.error();
        EXPECT_TRUE(update->is_null()) << test_case.name;
    }
    EXPECT_EQ(read_file(program_path()), old_program);
}

TEST_F(UpdaterOverLoopback, RefusesAServerWhoseCertificateIsNotTrusted)
{
    TestKey const key;
    // With no authority set, the generated certificate is not trusted and check fails with an
    // error that names the certificate.
    m_context.update_certificate_authority.clear();
    ASSERT_TRUE(install_updater(key.public_key_setting()));
    offer_release(new_program, key.signature_setting(new_program, true));
    auto const update = call("check");
    ASSERT_FALSE(update);
    EXPECT_NE(update.error().find("certificate"), std::string::npos) << update.error();
}

// The shell joins the updater's work before it destroys the plug-in, so a
// check or download waiting on a host that says nothing must end as soon as
// the shell shuts down, not at its 30 s or 600 s time-out.
TEST_F(UpdaterOverLoopback, AWaitForASilentHostEndsAsSoonAsTheShellShutsDown)
{
    TestKey const key;
    SilentHost const silent;
    struct Case {
        char const* name;
        bool silent_check;
        char const* command;
    };
    Case const cases[] = {
        { "check", true, "check" },
        { "download", false, "download_and_install" },
    };
    for (auto const& test_case : cases) {
        // For check the endpoint is the silent host; for download the check goes to the real
        // server and only the archive URL points at the silent host.
        ASSERT_TRUE(install_updater(key.public_key_setting(),
            test_case.silent_check ? std::optional(silent.url("")) : std::nullopt));
        json::Object arguments;
        if (!test_case.silent_check) {
            offer_release(new_program, key.signature_setting(new_program, true), silent.url("/archive"));
            arguments = { { "rid", json::Unsigned { check_for_rid() } } };
        }
        // Counted before the call, so a connection from an earlier case is not taken as this
        // call's.
        int const earlier_connections = silent.connections();
        auto answer = std::async(std::launch::async, [&] { return call(test_case.command, arguments); });
        // Waits up to about 10 s (1000 × 10 ms) for the call to connect, so the stop below comes
        // while it waits and not before it starts.
        for (int wait = 0; wait < 1000 && silent.connections() == earlier_connections; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_GT(silent.connections(), earlier_connections) << test_case.name;
        // A short pause after the connection lets the call reach its wait on the host.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));

        m_application.shutdown.request_stop();
        // 10 s is far below the 30 s and 600 s time-outs, so a ready answer shows that the stop
        // ended the wait.
        ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready)
            << test_case.name << " waited on";
        auto const given = answer.get();
        ASSERT_FALSE(given) << test_case.name;
        EXPECT_EQ(given.error(), http_get_cancelled_text) << test_case.name;
        EXPECT_EQ(read_file(program_path()), old_program) << test_case.name;
        // A fresh stop source, so the next case is not cancelled at once.
        m_application.shutdown = {};
    }
}

// An update server that sends without end, stalls, or sends more than it
// declared: each call ends promptly with its own error, holds no more than
// a little of what was sent in memory, installs nothing and leaves nothing
// beside the program.
TEST_F(UpdaterOverLoopback, EndsPromptlyWithBoundedMemoryWhateverTheServerSends)
{
    TestKey const key;
    SilentHost const silent;
    // 16 << 20 = 16,777,216 bytes may be downloaded, and a one-second stall ends a download, both
    // well inside the 10 s each call is given below.
    UpdateLimits const limits { .largest_download = std::uint64_t { 16 } << 20,
        .longest_stall = std::chrono::seconds(1) };
    // 64 << 10 = 65,536 bytes of x, sent by the server after an answer's body; it alone is as
    // large as the 64 KiB the check answer may be.
    std::string const piece(64 << 10, 'x');
    struct Case {
        char const* name;
        char const* command;
        // What the check path answers; unset: the release record.
        std::optional<LoopbackHttpsServer::Answer> check;
        LoopbackHttpsServer::Answer archive;
        bool from_silent_host;
        std::string error;
    };
    // The third case declares 1 << 40 bytes, far past 16 MiB; the fourth declares exactly
    // new_program's size, so a client that stops there holds only new_program, which does not
    // match the signature over new_program + piece used for every case.
    Case const cases[] = {
        { "an endless check answer", "check",
            LoopbackHttpsServer::Answer { 200, R"({"version":"1.2.0","notes":")", piece }, {}, false,
            "the update server's answer is larger than 64 KiB" },
        { "an endless download", "download_and_install", {}, { 200, "", piece }, false,
            "the update is larger than 16 MiB" },
        { "a download declaring more than may be", "download_and_install", {},
            { 200, "", piece, false, std::uint64_t { 1 } << 40 }, false, "the update is larger than 16 MiB" },
        { "a download sending more than it declared", "download_and_install", {},
            { 200, new_program, piece, false, new_program.size() }, false,
            "the update's signature does not match its content" },
        { "a download that stalls", "download_and_install", {},
            { 200, new_program, "", true, std::uint64_t { 1 } << 20 }, false,
            stalled_download_text(std::chrono::seconds(1)) },
        { "a download host that never answers", "download_and_install", {}, { 200, "" }, true,
            stalled_download_text(std::chrono::seconds(1)) },
    };
    ASSERT_TRUE(install_updater(key.public_key_setting(), {}, limits));
    for (auto const& test_case : cases) {
        // Signed over more than the server declares, so only a client that
        // read past the declared length could verify it.
        offer_release(new_program, key.signature_setting(new_program + piece, true),
            test_case.from_silent_host ? std::optional(silent.url("/archive")) : std::nullopt);
        m_server->answer("/archive", test_case.archive);
        json::Object arguments;
        // A case with its own check answer runs check itself and needs no rid; the others first
        // check the real release to get one.
        if (test_case.check)
            m_server->answer(check_path(), *test_case.check);
        else
            arguments = { { "rid", json::Unsigned { check_for_rid() } } };

        reset_peak_resident_bytes();
        // Read right after the reset, so growth is what the call added to the peak.
        std::uint64_t const before = peak_resident_bytes();
        // Bounded at 10 s: a call that hangs is ended by stopping the shell and shows up as an
        // empty optional, failing both checks below.
        auto const answer = call_within(std::chrono::seconds(10), test_case.command, arguments);
        std::uint64_t const growth = peak_resident_bytes() - before;
        EXPECT_TRUE(answer) << test_case.name << ": no answer within 10 s";
        EXPECT_EQ(answer, std::optional<commands::Answer>(std::unexpected(test_case.error))) << test_case.name;
        if (peak_shows_what_was_held) {
            // A quarter of 16 MiB is 4 MiB, so a client that buffered the whole allowed download
            // would exceed it.
            EXPECT_LT(growth, limits.largest_download / 4)
                << test_case.name << ": memory grew by " << growth << " bytes";
        }
        EXPECT_EQ(read_file(program_path()), old_program) << test_case.name;
        EXPECT_EQ(folder_entries(m_folder / "install"), std::vector<std::string> { "tesarin_hmi" }) << test_case.name;
    }
}

// The download is written beside the program as it arrives, and closing
// the update (the page's cancel) ends it at once: nothing is installed and
// the partial file goes. A download the page keeps but never installs goes
// when the page closes it too.
TEST_F(UpdaterOverLoopback, ClosingTheUpdateCancelsItsDownloadAndRemovesTheFile)
{
    TestKey const key;
    ASSERT_TRUE(install_updater(key.public_key_setting()));
    // True once the install folder holds two entries and the first in sorted order is a file that
    // already has bytes.
    auto const partial_file_beside_the_program = [&] {
        auto const entries = folder_entries(m_folder / "install");
        return entries.size() == 2 && std::filesystem::file_size(m_folder / "install" / entries.front()) > 0;
    };
    for (char const* command : { "download_and_install", "download" }) {
        offer_release(new_program, key.signature_setting(new_program, true));
        // A 1 MiB body, a declared length of 64 MiB and the stall flag set, so the download stays
        // partial and open until it is cancelled.
        m_server->answer("/archive", { 200, std::string(1 << 20, 'x'), "", true, std::uint64_t { 64 } << 20 });
        auto const rid = check_for_rid();
        auto answer = call_in_background(command, { { "rid", json::Unsigned { rid } } });
        for (int wait = 0; wait < 1000 && !partial_file_beside_the_program(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(partial_file_beside_the_program())
            << command << ": " << testing::PrintToString(folder_entries(m_folder / "install"));

        // Closing the rid's resource is the page's cancel; it reports true because the resource is
        // still held.
        EXPECT_TRUE(m_application.resources().close(rid));
        // Five seconds suffices because the cancel must end the download at once, which would
        // otherwise wait on the declared 64 MiB.
        auto const given = answer_within(answer, std::chrono::seconds(5));
        EXPECT_TRUE(given) << command << " went on after the cancel";
        EXPECT_EQ(given, std::optional<commands::Answer>(std::unexpected(std::string(update_download_cancelled_text))))
            << command;
        EXPECT_EQ(read_file(program_path()), old_program) << command;
        EXPECT_EQ(folder_entries(m_folder / "install"), std::vector<std::string> { "tesarin_hmi" }) << command;
    }

    offer_release(new_program, key.signature_setting(new_program, false));
    auto const rid = check_for_rid();
    ASSERT_TRUE(call("download", { { "rid", json::Unsigned { rid } } }));
    EXPECT_EQ(folder_entries(m_folder / "install").size(), 2u) << "the verified download waits beside the program";
    EXPECT_EQ(read_file(program_path()), old_program);
    ASSERT_TRUE(m_application.resources().close(rid));
    EXPECT_EQ(folder_entries(m_folder / "install"), std::vector<std::string> { "tesarin_hmi" });
}

TEST_F(UpdaterOverLoopback, InstallsADownloadKeptBesideTheProgram)
{
    TestKey const key;
    ASSERT_TRUE(install_updater(key.public_key_setting()));
    offer_release(new_program, key.signature_setting(new_program, false));
    auto const rid = check_for_rid();
    ASSERT_TRUE(call("download", { { "rid", json::Unsigned { rid } } }));
    // install takes the file that download left beside the program.
    auto const installed = call("install", { { "rid", json::Unsigned { rid } } });
    ASSERT_TRUE(installed) << installed.error();
    EXPECT_EQ(read_file(program_path()), new_program);
    EXPECT_EQ(folder_entries(m_folder / "install"), std::vector<std::string> { "tesarin_hmi" });
    // Once installed, the kept download is gone, so a second install of the same rid fails.
    auto const again = call("install", { { "rid", json::Unsigned { rid } } });
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error(), "the update has not been downloaded");
}

}
