#pragma once

#include "loopback_listener.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace hmi::shell::fakes {

// A self-signed certificate for 127.0.0.1, made with the openssl command in
// a folder of the test's own.
inline void make_loopback_certificate(std::filesystem::path const& folder)
{
    std::string const command
        = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 1 -subj /CN=127.0.0.1"
          " -addext subjectAltName=IP:127.0.0.1 -keyout '"
        + (folder / "key.pem").string() + "' -out '" + (folder / "certificate.pem").string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("openssl could not make the test certificate");
}

// An HTTPS server on 127.0.0.1 that answers each GET path from a table of
// canned answers (404 for the rest) and records the paths asked for. One
// connection at a time, closed after each answer.
class LoopbackHttpsServer {
public:
    struct Answer {
        int status;
        std::string body;
        // Sent again and again after the body until the client hangs up (or
        // a gigabyte has gone): an endless answer.
        std::string endless_tail = {};
        // After the body the server sends nothing more and holds the
        // connection open until the client hangs up: a stalled answer.
        bool stalls = false;
        // The Content-Length the head declares. Unset: the body's own, or
        // none for an endless or stalled answer, which then ends only when
        // the connection does.
        std::optional<std::uint64_t> declared_length = {};
    };

    explicit LoopbackHttpsServer(std::filesystem::path const& certificate_folder)
    {
        // A client that hangs up early must not end the test with SIGPIPE.
        std::signal(SIGPIPE, SIG_IGN);
        m_context = SSL_CTX_new(TLS_server_method());
        if (!m_context
            || SSL_CTX_use_certificate_file(m_context, (certificate_folder / "certificate.pem").c_str(),
                   SSL_FILETYPE_PEM)
                != 1
            || SSL_CTX_use_PrivateKey_file(m_context, (certificate_folder / "key.pem").c_str(), SSL_FILETYPE_PEM) != 1)
            throw std::runtime_error("the test server cannot load its certificate");
        auto const listener = listen_on_loopback("the test server");
        m_listener = listener.socket;
        m_port = listener.port;
        m_thread = std::thread([this] { serve(); });
    }

    ~LoopbackHttpsServer()
    {
        m_stopping = true;
        shutdown(m_listener, SHUT_RDWR);
        close(m_listener);
        m_thread.join();
        SSL_CTX_free(m_context);
    }

    std::string base_url() const { return "https://127.0.0.1:" + std::to_string(m_port); }

    void answer(std::string const& path, Answer answer)
    {
        std::lock_guard lock(m_mutex);
        m_answers[path] = std::move(answer);
    }

    std::vector<std::string> requested_paths()
    {
        std::lock_guard lock(m_mutex);
        return m_requested;
    }

private:
    void serve()
    {
        while (!m_stopping) {
            int const connection = accept(m_listener, nullptr, nullptr);
            if (connection < 0)
                return;
            serve_one(connection);
            close(connection);
        }
    }

    void serve_one(int connection)
    {
        SSL* tls = SSL_new(m_context);
        SSL_set_fd(tls, connection);
        if (SSL_accept(tls) == 1) {
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                int const count = SSL_read(tls, buffer, sizeof buffer);
                if (count <= 0)
                    break;
                request.append(buffer, static_cast<std::size_t>(count));
            }
            // Writes wake now and then, so an endless answer to a client that
            // stopped reading still sees the server stop.
            timeval const wake { 0, 200'000 };
            setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &wake, sizeof wake);
            Answer const answer = answer_for(request);
            if (send_all(tls, head_of(answer) + answer.body)) {
                for (std::uint64_t sent = 0; !answer.endless_tail.empty() && sent < (std::uint64_t { 1 } << 30)
                    && send_all(tls, answer.endless_tail);)
                    sent += answer.endless_tail.size();
                if (answer.stalls)
                    wait_for_hang_up(connection);
            }
            SSL_shutdown(tls);
        }
        SSL_free(tls);
        ERR_clear_error();
    }

    Answer answer_for(std::string const& request)
    {
        auto const path_start = request.find(' ') + 1;
        std::string const path = request.substr(path_start, request.find(' ', path_start) - path_start);
        std::lock_guard lock(m_mutex);
        m_requested.push_back(path);
        auto const found = m_answers.find(path);
        return found == m_answers.end() ? Answer { 404, "" } : found->second;
    }

    static std::string head_of(Answer const& answer)
    {
        bool const open_ended = !answer.endless_tail.empty() || answer.stalls;
        std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " X\r\n";
        if (answer.declared_length || !open_ended)
            head += "Content-Length: " + std::to_string(answer.declared_length.value_or(answer.body.size())) + "\r\n";
        return head + "Connection: close\r\n\r\n";
    }

    // False once the client has hung up or the server stops.
    bool send_all(SSL* tls, std::string const& data)
    {
        while (!m_stopping) {
            int const count = SSL_write(tls, data.data(), static_cast<int>(data.size()));
            if (count > 0)
                return true;
            if (SSL_get_error(tls, count) != SSL_ERROR_WANT_WRITE)
                return false;
        }
        return false;
    }

    void wait_for_hang_up(int connection)
    {
        pollfd watched { connection, POLLIN, 0 };
        while (!m_stopping && poll(&watched, 1, 50) == 0) { }
    }

    SSL_CTX* m_context = nullptr;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stopping = false;
    std::mutex m_mutex;
    std::map<std::string, Answer> m_answers;
    std::vector<std::string> m_requested;
    std::thread m_thread;
};

}
