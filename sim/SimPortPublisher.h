#pragma once

#include <QString>

// Publishes a simulator's device for the port lists of the program and the
// command-line tool: a symbolic link "simN" (the lowest N whose lock no running
// simulator holds) to the device in the per-user simulator folder, and beside it
// "simN.lock", locked while the publisher lives and holding the process id. Both
// go when the publisher does.
class CSimPortPublisher {
public:
    CSimPortPublisher() = default;
    ~CSimPortPublisher() { Unpublish(); }
    CSimPortPublisher(const CSimPortPublisher&) = delete;
    CSimPortPublisher& operator=(const CSimPortPublisher&) = delete;

    // Creates the folder (private to the user) and the link; false with a reason on failure.
    bool Publish(const QString& devicePath, QString& error);
    // Removes the link and its lock.
    void Unpublish();

    // "simN", empty while nothing is published.
    QString LinkName() const { return m_linkName; }
    QString LinkPath() const { return m_linkPath; }

private:
    QString m_devicePath;
    QString m_linkName;
    QString m_linkPath;
    int m_lockFd = -1;
};
