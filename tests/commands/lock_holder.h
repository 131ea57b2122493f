#pragma once

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hmi::testing {

// Another program holding a POSIX record lock on a whole file until it is
// let go: a write lock taken with lockf(), as editors and sync tools take
// them, or a read lock taken with fcntl(). Such locks belong to a process,
// so the holder is a child process of its own; a test process that forks
// after it may let it go too.
class LockHolder {
public:
    enum class Kind { Read, Write };

    LockHolder(std::string const& path, Kind kind)
    {
        int ready[2];
        int release[2];
        // The release is a socket, so that a byte sent to a holder that has
        // gone fails instead of raising SIGPIPE.
        if (pipe2(ready, O_CLOEXEC) != 0 || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, release) != 0)
            return;
        m_child = fork();
        if (m_child == 0) {
            close(ready[0]);
            close(release[1]);
            alarm(120);
            char const held = lock(path, kind) ? 'y' : 'n';
            if (write(ready[1], &held, 1) != 1)
                _exit(1);
            // Holds the lock until a byte comes or every sender has gone.
            char byte;
            while (read(release[0], &byte, 1) < 0) { }
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        m_release = release[1];
        char held = 'n';
        m_holds = m_child > 0 && read(ready[0], &held, 1) == 1 && held == 'y';
        close(ready[0]);
    }
    LockHolder(LockHolder const&) = delete;
    LockHolder& operator=(LockHolder const&) = delete;
    ~LockHolder()
    {
        let_go();
        if (m_release >= 0)
            close(m_release);
        if (m_child > 0)
            waitpid(m_child, nullptr, 0);
    }

    bool holds() const { return m_holds; }

    // Ends the holder's lock (without waiting for the holder to end).
    void let_go() const
    {
        char const byte = 'x';
        if (m_release >= 0)
            (void)send(m_release, &byte, 1, MSG_NOSIGNAL);
    }

private:
    static bool lock(std::string const& path, Kind kind)
    {
        int const file = open(path.c_str(), kind == Kind::Write ? O_RDWR : O_RDONLY);
        if (file < 0)
            return false;
        if (kind == Kind::Write)
            return lockf(file, F_TLOCK, 0) == 0;
        struct flock whole_file {};
        whole_file.l_type = F_RDLCK;
        whole_file.l_whence = SEEK_SET;
        return fcntl(file, F_SETLK, &whole_file) == 0;
    }

    pid_t m_child = -1;
    int m_release = -1;
    bool m_holds = false;
};

}
