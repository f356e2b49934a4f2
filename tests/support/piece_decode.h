#pragma once
// Decodes bytes handed over in pieces the way a folder search reads a large file: the first
// block decides the encoding, 8-bit text starts as UTF-8 and starts over in the code page
// when it is not.

#include "platform/text_codec.h"

#include <algorithm>

// With `appending`, every piece but the last is appended to the text by decodeAppend (as the
// search decodes into the text it holds), which must leave the text as it was when it fails.
inline QString decodeInPieces(const QByteArray& bytes, qsizetype piece, const QByteArray& ansiCodePage,
                              vx::DetectedEncoding* used = nullptr, bool appending = false)
{
    qsizetype mark = 0;
    const std::optional<vx::DetectedEncoding> head =
        vx::encodingFromHead(QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), 64 * 1024)), &mark);
    vx::DetectedEncoding encoding = head ? *head : vx::DetectedEncoding{};
    for (;;) {
        vx::TextStreamDecoder decoder(encoding);
        QString text;
        // With `appending`: the text as it stood before the newest piece, kept apart from it
        // and brought up to date by what each piece added (a copy of the whole text for every
        // piece would cost the square of the text).
        QString before;
        bool failed = false;
        for (qsizetype at = mark; at < bytes.size() || at == mark; at += piece) {
            const qsizetype n = std::min(piece, bytes.size() - at);
            const QByteArrayView now = QByteArrayView(bytes).sliced(at, n);
            const bool last = at + n >= bytes.size();
            if (appending && !last) {
                if (!decoder.decodeAppend(now, false, text)) {
                    if (text != before)
                        return QStringLiteral("<changed by a failed decodeAppend>");
                } else {
                    before += QStringView(text).sliced(before.size());
                }
            } else {
                text += decoder.decode(now, last);
            }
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
