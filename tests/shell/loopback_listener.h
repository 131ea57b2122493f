#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace hmi::shell::fakes {

struct LoopbackListener {
    int socket = -1;
    std::uint16_t port = 0;
};

// A listening socket on a free port of 127.0.0.1, for the test servers.
inline LoopbackListener listen_on_loopback(std::string const& who)
{
    LoopbackListener listener;
    listener.socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    // The port stays zero from value-initialisation, so bind takes a free port and getsockname
    // reads back which one it was.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener.socket < 0 || bind(listener.socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || listen(listener.socket, 8) != 0
        || getsockname(listener.socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error(who + " cannot listen on loopback");
    listener.port = ntohs(address.sin_port);
    return listener;
}

}
