// The export of today's calls: the calls of today's full date, not those of the same day and month of
// another year nor of the same day of another month.
#include "core/exportarchives.h"
#include "core/testfolder.h"

#include "core/export/exports.h"
#include "core/records/archivepaths.h"

namespace {

using namespace ombrisa;
using namespace ombrisa::test;

class TodaysCallsExport : public TestFolder {};

TEST_F(TodaysCallsExport, HoldsTheCallsOfTodaysFullDateOnly) {
    writeArchive<TRecChiamata>(path(kChiamateFile), {makeCall({{"DataRit", "05/03/2023"}, {"Cliente", "Anno prima"}}),
                                                     makeCall({{"DataRit", "05/03/2024"}, {"Cliente", "Oggi"}}),
                                                     makeCall({{"DataRit", "05/03/2025"}, {"Cliente", "Anno dopo"}}),
                                                     makeCall({{"DataRit", "05/04/2024"}, {"Cliente", "Mese dopo"}})});
    ExportTable rows;
    ASSERT_TRUE(fillExportRows(ExportKind::Oggi, rows, QStringLiteral("05/03/2024")));
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.text(0, 7), QStringLiteral("Oggi"));
}

} // namespace
