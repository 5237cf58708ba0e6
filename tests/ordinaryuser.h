#pragma once

#include <QByteArray>

#include <tuple>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

// What the system refuses an ordinary user can only be seen as one: the user running the tests,
// or, in place of root, who may write any file, the unprivileged `nobody`. What `nobody` is to
// open or start must lie where it may reach: not in the tree, which may be root's alone.
struct OrdinaryUser
{
    uid_t uid;
    gid_t gid;
};

inline OrdinaryUser ordinaryUser()
{
    if (::geteuid() != 0)
        return {::geteuid(), ::getegid()};
    const passwd *nobody = ::getpwnam("nobody");
    return nobody ? OrdinaryUser{nobody->pw_uid, nobody->pw_gid} : OrdinaryUser{65534, 65534};
}

// Makes a file or folder the user's own, as root may; anyone else owns what they made already.
inline bool giveTo(const OrdinaryUser &user, const QByteArray &name)
{
    return ::geteuid() != 0 || ::chown(name.constData(), user.uid, user.gid) == 0;
}

// In a child process, before it does anything else: it becomes the user for good. Calls only
// what may be called between fork and exec.
inline bool become(const OrdinaryUser &user)
{
    if (::geteuid() != 0)
        return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(user.gid) == 0 && ::setuid(user.uid) == 0;
}

// While it lives, the process acts as the user, as far as the checks of the system go (its
// effective IDs): for a process that cannot be split, such as one showing a window.
class ActingAs
{
public:
    explicit ActingAs(const OrdinaryUser &user)
        : m_root(::geteuid() == 0)
    {
        m_acting = !m_root || (::setegid(user.gid) == 0 && ::seteuid(user.uid) == 0);
    }
    ~ActingAs()
    {
        if (m_root) {
            std::ignore = ::seteuid(0);
            std::ignore = ::setegid(0);
        }
    }
    ActingAs(const ActingAs &) = delete;
    ActingAs &operator=(const ActingAs &) = delete;

    bool acting() const { return m_acting; }

private:
    bool m_root;
    bool m_acting = false;
};
