// Every filter box of the three search screens leaves out a record whose field lacks the box's text.
#include "core/testfolder.h"

#include "core/records/archivepaths.h"
#include "core/search/searchrules.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using namespace ombrisa;
using namespace ombrisa::test;

class SearchFilterBoxes : public TestFolder {};

// One row per filter box of the three search screens, the last ("Note:") included: a record whose field
// holds the box's text is listed, one whose field lacks it is left out.
TEST_F(SearchFilterBoxes, EveryFilterBoxLeavesOutARecordWhoseFieldLacksItsText) {
    for (SearchArchive which : {SearchArchive::Clienti, SearchArchive::Chiamate, SearchArchive::Dipendenti}) {
        const SearchRules& rules = searchRules(which);
        const QString file = appPath(QStringLiteral("archivio_%1.pro").arg(static_cast<int>(which)));
        for (std::size_t box = 0; box < rules.filters.size(); ++box) {
            const SearchFilter& filter = rules.filters[box];
            SCOPED_TRACE(filter.box);
            const int i = fieldIndex(rules.archive->fields, QString::fromLatin1(filter.field));
            ASSERT_GE(i, 0);
            const std::size_t capacity = rules.archive->fields[std::size_t(i)].capacity;
            const QByteArray wanted = QByteArray("QZXW").left(qsizetype(std::min<std::size_t>(capacity, 4)));
            const QByteArray other = QByteArray("abcd").left(wanted.size());
            std::vector<char> records(rules.archive->recordSize * 2, 0);
            for (int r = 0; r < 2; ++r) {
                auto* at = reinterpret_cast<std::uint8_t*>(records.data()) + rules.archive->recordSize * r +
                           rules.archive->fields[std::size_t(i)].offset;
                const QByteArray& text = r == 0 ? other : wanted;
                at[0] = static_cast<std::uint8_t>(text.size());
                std::memcpy(at + 1, text.constData(), std::size_t(text.size()));
            }
            write(QFileInfo(file).fileName(), QByteArray(records.data(), qsizetype(records.size())));
            QStringList boxes(int(rules.filters.size()));
            boxes[int(box)] = QString::fromLatin1(wanted.toLower());
            const CardListing listing = searchArchive(rules, file, boxes);
            ASSERT_TRUE(listing.ok);
            ASSERT_EQ(listing.lines.size(), 1u);
            EXPECT_EQ(listing.lines[0].card, 2);
        }
    }
}

} // namespace
