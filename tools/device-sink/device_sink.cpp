/*
 * Runs a loopback HTTP listener that hands each request to a caller's handler and sends back the
 * handler's bytes. An acceptor thread waits on the listening socket and a wake pipe, and starts
 * one thread per accepted connection. Each connection thread reads a single request with its whole
 * body, calls the handler, sends the reply, and then either closes the connection or waits for
 * shutdown. The mutex guards the stopping flag, the set of open descriptors and the thread list.
 * The destructor sets the flag, shuts down open descriptors, wakes the waiters and the pipe, and
 * joins the acceptor before the connection threads, because only the acceptor adds threads.
 */
#include "device_sink.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <charconv>
#include <fcntl.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace hmi::device_sink {

namespace {

constexpr std::string_view header_end = "\r\n\r\n";
// Upper bound for a single recv while the head is still incomplete; the buffer grows by this much
// and then shrinks back to what actually arrived.
constexpr std::size_t receive_chunk = 64 * 1024;

bool equal_ignoring_case(std::string_view a, std::string_view b)
{
    // Compares byte by byte, so strings of different lengths are never equal; the cast to unsigned
    // char keeps tolower defined for bytes above 127.
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string_view trimmed(std::string_view text)
{
    // Only spaces and tabs count as blanks; a value made only of blanks becomes empty.
    auto const first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    // The last non-blank cannot be npos here, because a first non-blank exists.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool send_all(int connection, std::string_view bytes)
{
    while (!bytes.empty()) {
        // MSG_NOSIGNAL makes a write to a closed peer fail with an error instead of raising
        // SIGPIPE, which would end the whole process.
        ssize_t const sent = ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        // Zero or an error both end the attempt; a partial send loops on the rest.
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Appends what arrives to `buffer`; false when the peer closed or failed.
bool receive_more(int connection, std::string& buffer)
{
    std::size_t const old_size = buffer.size();
    buffer.resize(old_size + receive_chunk);
    ssize_t const received = ::recv(connection, buffer.data() + old_size, receive_chunk, 0);
    // A negative result counts as zero, so the buffer returns to its old size and keeps only real
    // bytes.
    buffer.resize(old_size + static_cast<std::size_t>(std::max<ssize_t>(received, 0)));
    return received > 0;
}

Request parse_head(std::string_view head)
{
    Request request;
    auto line_end = head.find("\r\n");
    // The request line is "METHOD TARGET VERSION"; the method is the text before the first blank
    // and the target is the text between the first and second blanks.
    std::string_view const request_line = head.substr(0, line_end);
    auto const first_blank = request_line.find(' ');
    auto const second_blank = request_line.find(' ', first_blank + 1);
    request.method = request_line.substr(0, first_blank);
    request.target = request_line.substr(first_blank + 1, second_blank - first_blank - 1);
    // Each pass takes the line after the previous CRLF; the last header has no CRLF after it
    // inside the head, so find returns npos and substr runs to the end.
    while (line_end != std::string_view::npos) {
        std::size_t const start = line_end + 2;
        line_end = head.find("\r\n", start);
        std::string_view const line = head.substr(start, line_end - start);
        auto const colon = line.find(':');
        // Lines without a colon are skipped rather than rejected.
        if (colon == std::string_view::npos)
            continue;
        request.headers.emplace_back(line.substr(0, colon), trimmed(line.substr(colon + 1)));
    }
    return request;
}

std::size_t content_length(Request const& request)
{
    std::string const text = request.header("Content-Length");
    std::size_t length = 0;
    // A missing or non-numeric value leaves length at zero, because from_chars does not write on
    // failure, so such requests are read as having no body.
    std::from_chars(text.data(), text.data() + text.size(), length);
    return length;
}

// Reads one request whole, answering "Expect: 100-continue" on the way;
// nothing when the peer went away first.
std::optional<Request> read_request(int connection)
{
    std::string buffer;
    std::size_t head_size = std::string::npos;
    // Reads until the blank line after the headers shows up anywhere in what has arrived; body
    // bytes that came in the same recv stay in the buffer.
    while ((head_size = buffer.find(header_end)) == std::string::npos) {
        if (!receive_more(connection, buffer))
            return std::nullopt;
    }
    Request request = parse_head(std::string_view(buffer).substr(0, head_size));
    // A client that sent this header waits for the interim reply before sending the body, so the
    // reply must go out before the body loop below.
    if (equal_ignoring_case(request.header("Expect"), "100-continue"))
        send_all(connection, "HTTP/1.1 100 Continue\r\n\r\n");

    // The body goes straight into its final place, whose size is known.
    std::size_t const length = content_length(request);
    // Drops the head and its blank line, leaving any body bytes already received; for example, a
    // head ending at offset 100 with 150 bytes received leaves 46.
    buffer.erase(0, head_size + header_end.size());
    // With those 46 bytes and a Content-Length of 30, filled is 30 and the resize trims the 16
    // extra bytes, so the loop never runs.
    std::size_t filled = std::min(buffer.size(), length);
    buffer.resize(length);
    while (filled < length) {
        ssize_t const received = ::recv(connection, buffer.data() + filled, length - filled, 0);
        if (received <= 0)
            return std::nullopt;
        filled += static_cast<std::size_t>(received);
    }
    request.body = std::move(buffer);
    return request;
}

int open_listener(std::uint16_t port)
{
    // SOCK_CLOEXEC keeps the descriptor out of any child process started later.
    int const listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0)
        throw std::runtime_error("device-sink: no socket");
    int const yes = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 128) != 0) {
        ::close(listener);
        throw std::runtime_error("device-sink: cannot listen on 127.0.0.1:" + std::to_string(port));
    }
    return listener;
}

std::uint16_t bound_port(int listener)
{
    sockaddr_in address {};
    socklen_t size = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    // Reads back the port the kernel chose, which differs from the requested one when port 0 was
    // passed.
    return ntohs(address.sin_port);
}

}

std::string Request::header(std::string_view name) const
{
    auto const found
        = std::ranges::find_if(headers, [name](auto const& header) { return equal_ignoring_case(header.first, name); });
    // Returns a copy, so callers may keep it after the request is gone.
    return found == headers.end() ? std::string() : found->second;
}

Reply status_reply(int status, std::string_view reason, std::string_view extra_headers)
{
    std::string bytes = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) + "\r\n";
    bytes += extra_headers;
    // Every reply declares an empty body and closes, so a client never waits for more bytes.
    bytes += "Content-Length: 0\r\nConnection: close\r\n\r\n";
    return { std::move(bytes) };
}

Reply silence()
{
    // Empty bytes make send_all succeed at once, so serve goes straight to holding the connection.
    return { {}, Reply::After::HoldOpen };
}

DeviceSink::DeviceSink(Handler handler, std::uint16_t port)
    : m_handler(std::move(handler))
    , m_listener(open_listener(port))
    , m_port(bound_port(m_listener))
{
    // The pipe must exist before the acceptor starts, because the acceptor polls its read end; the
    // listener is closed by hand here because the destructor does not run when a constructor
    // throws.
    if (::pipe2(m_wake_pipe, O_CLOEXEC) != 0) {
        ::close(m_listener);
        throw std::runtime_error("device-sink: no pipe");
    }
    m_acceptor = std::thread([this] { accept_connections(); });
}

DeviceSink::~DeviceSink()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock, so an acceptor that takes the lock afterwards sees it and closes any
        // connection it just accepted instead of starting a thread.
        m_stopping = true;
        // Wakes every connection thread blocked in recv or send.
        for (int connection : m_open_connections)
            ::shutdown(connection, SHUT_RDWR);
    }
    // Releases connections held open by silence() replies; hold_until_stopped rechecks m_stopping,
    // so it cannot miss the wake-up.
    m_stopped.notify_all();
    char const wake = 0;
    // One byte makes the pipe readable and ends the acceptor's poll.
    [[maybe_unused]] auto written = ::write(m_wake_pipe[1], &wake, 1);
    // The acceptor is joined first because it is the only code that adds threads to
    // m_connection_threads; after the join, the list can no longer change.
    m_acceptor.join();
    for (auto& thread : m_connection_threads)
        thread.join();
    ::close(m_listener);
    ::close(m_wake_pipe[0]);
    ::close(m_wake_pipe[1]);
}

void DeviceSink::accept_connections()
{
    while (true) {
        pollfd watched[2] = { { m_listener, POLLIN, 0 }, { m_wake_pipe[0], POLLIN, 0 } };
        ::poll(watched, 2, -1);
        // A readable wake pipe means shutdown; this is checked before accept so a pending
        // connection is not taken during stopping.
        if (watched[1].revents)
            return;
        int const connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        // A failed accept, for example a client that reset before it was taken, just goes back to
        // poll.
        if (connection < 0)
            continue;
        std::lock_guard lock(m_mutex);
        if (m_stopping) {
            ::close(connection);
            return;
        }
        // The descriptor is recorded before its thread starts, so the destructor's shutdown loop
        // can reach it.
        m_open_connections.insert(connection);
        m_connection_threads.emplace_back([this, connection] { serve(connection); });
    }
}

void DeviceSink::serve(int connection)
{
    // A peer that leaves before its request is complete is never passed to the handler.
    if (auto request = read_request(connection)) {
        Reply const reply = m_handler(*request);
        bool const sent = send_all(connection, reply.bytes);
        // Holding only after a complete send keeps a broken connection from waiting until
        // shutdown.
        if (sent && reply.after == Reply::After::HoldOpen)
            hold_until_stopped();
    }
    // Removing the descriptor and closing it under the same lock keeps the destructor from
    // shutting down a number that was already closed and reused.
    std::lock_guard lock(m_mutex);
    m_open_connections.erase(connection);
    ::close(connection);
}

void DeviceSink::hold_until_stopped()
{
    std::unique_lock lock(m_mutex);
    // The predicate form rechecks m_stopping after spurious wake-ups and returns at once if
    // stopping began before the wait.
    m_stopped.wait(lock, [this] { return m_stopping; });
}

}
