#pragma once

// The filter boxes of the call search benchmarks, filled from a card of the data set's register.
#include "benchdata.h"
#include "core/records/records.h"
#include "core/search/searchrules.h"

#include <QStringList>
#include <algorithm>
#include <cstdlib>

namespace ombrisa::bench {

// Box texts taken from card `card` of the register: for each filtered field a piece from the middle of
// its text, in another case, so that each box is a real substring search.
inline QStringList callBoxesFrom(std::int64_t card, const QStringList& boxNames) {
    TRecChiamata rec;
    if (!readCard(bench::dataFile(kChiamateFile), sizeof rec, card, &rec))
        std::abort();
    QStringList texts;
    for (const SearchFilter& f : searchRules(SearchArchive::Chiamate).filters) {
        if (!boxNames.isEmpty() && !boxNames.contains(QLatin1String(f.box))) {
            texts << QString();
            continue;
        }
        const QString text = GetText(
            &rec, kChiamataFields[static_cast<std::size_t>(fieldIndex(kChiamataFields, QString::fromLatin1(f.field)))]);
        const qsizetype length = std::min<qsizetype>(text.size(), 6);
        texts << text.mid((text.size() - length) / 2, length).toUpper();
    }
    return texts;
}

} // namespace ombrisa::bench
