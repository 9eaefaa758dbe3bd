#pragma once

#include <QString>

namespace ombrisa::test {

// The question after a card is written as a PDF file, written out as the user reads it.
inline const QString kPdfDoneText =
    QStringLiteral("L'esportazione della scheda in PDF è terminata con successo.\r\n\r\nSi vuole aprire il file?");

} // namespace ombrisa::test
