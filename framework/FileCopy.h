#pragma once
#include <QString>
#include <QtGlobal>

// File copies at the kernel's speed: the bytes go from file to file inside the kernel
// (copy_file_range, which a file system may also do by sharing blocks), else through
// sendfile, else through a buffer of our own where neither call works between the two files
// (another kind of file system, an older kernel, a pipe in a test).
namespace FileCopy {

// Up to maxBytes from descriptor `in` (at its offset) to `out` (at its offset); both offsets
// advance. Returns the bytes copied, 0 at the end of `in`, -1 on failure (errno says why).
qint64 copySome(int in, int out, qint64 maxBytes);

// The rest of `in` onto `out`. False on failure, errno saying why.
bool copyRest(int in, int out);

// A new file `target` holding the bytes of `source`, with its permission bits. The source
// must be a regular file (links followed) and the target must not exist. On failure nothing
// is left under the target's name and errno says why.
bool copyFile(const QString& source, const QString& target);

}  // namespace FileCopy
