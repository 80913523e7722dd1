#pragma once
// The process's resident memory as the kernel counts it, for the benchmarks' memory figures:
// a line of /proc/self/status, and the peak (VmHWM) set back to what is resident now.
#include <QByteArray>
#include <QFile>

namespace ProcessMemory {

// A line of /proc/self/status ("VmHWM:", "VmRSS:"), in kB; -1 where the kernel does not say.
inline long statusKB(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ')[0].toLong();
    return -1;
}

// The peak resident size since the last reset, in MiB (0 where the kernel does not say).
inline double peakMiB() {
    const long kb = statusKB("VmHWM:");
    return kb < 0 ? 0 : double(kb) / 1024;
}

// The peak resident size counts afresh from here on.
inline void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

} // namespace ProcessMemory
