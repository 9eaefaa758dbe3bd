#pragma once

#include <QByteArray>
#include <cstring>
#include <utility>

namespace ombrisa::test {

// The size of a record of a work register ("Lavori_Dipendente_CF_<CF>.pro").
inline constexpr int kWorkRecordSize = 149;

// A work record written byte by byte from the documented layout, never by the code under test: each
// field a length byte and its text (Windows-1252 bytes), Data at 0 (10), Attivita at 11 (50), Luogo at
// 62 (28), Orario at 91 (28), TotOre at 120 (28); zero bytes elsewhere.
inline QByteArray workRecord(const char* data, const char* attivita, const char* totOre, const char* luogo = "Perugia",
                             const char* orario = "8:00-12:00") {
    QByteArray r(kWorkRecordSize, '\0');
    const std::pair<int, const char*> fields[] = {{0, data}, {11, attivita}, {62, luogo}, {91, orario}, {120, totOre}};
    for (const auto& [offset, text] : fields) {
        const auto n = static_cast<int>(std::strlen(text));
        r[offset] = static_cast<char>(n);
        std::memcpy(r.data() + offset + 1, text, static_cast<std::size_t>(n));
    }
    return r;
}

} // namespace ombrisa::test
