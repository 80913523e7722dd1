// The compressed database on arbitrary bytes: either the header and a stream that inflated
// to its end within the limit, or nothing.
#include "FuzzCommon.h"

#include "device/ConvertCDB.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr qsizetype kLimit = 8 << 20;
    const QByteArray file = fuzz::bytes(data, size);
    const auto plain = Module1::inflateCDB(file, kLimit);
    if (!plain) return 0;
    uint32_t h = 0;
    for (int i = 0; i < 4 && size >= 8; ++i)
        h |= uint32_t(data[4 + i]) << (8 * i);
    const qsizetype header = std::min<qsizetype>(h, qsizetype(size));
    if (plain->size() > header + kLimit || plain->left(header) != file.left(header)) std::abort();
    return 0;
}
