#pragma once
// Decodes bytes handed over in pieces the way a folder search reads a large file: the first
// block decides the encoding, 8-bit text starts as UTF-8 and starts over in the code page
// when it is not.

#include "platform/text_codec.h"

#include <algorithm>

inline QString decodeInPieces(const QByteArray& bytes, qsizetype piece, const QByteArray& ansiCodePage,
                              vx::DetectedEncoding* used = nullptr)
{
    qsizetype mark = 0;
    const std::optional<vx::DetectedEncoding> head =
        vx::encodingFromHead(QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), 64 * 1024)), &mark);
    vx::DetectedEncoding encoding = head ? *head : vx::DetectedEncoding{};
    for (;;) {
        vx::TextStreamDecoder decoder(encoding);
        QString text;
        bool failed = false;
        for (qsizetype at = mark; at < bytes.size() || at == mark; at += piece) {
            const qsizetype n = std::min(piece, bytes.size() - at);
            text += decoder.decode(QByteArrayView(bytes).sliced(at, n), at + n >= bytes.size());
            if (decoder.failed()) {
                failed = true;
                break;
            }
            if (at + n >= bytes.size())
                break;
        }
        if (!failed) {
            if (used)
                *used = encoding;
            return text;
        }
        encoding = vx::DetectedEncoding{vx::TextEncodingKind::CodePage, false, ansiCodePage};
        mark = 0;
    }
}
