#pragma once

#include <QByteArray>
#include <QString>

// The texts that the setup supporter builds from its properties: the header
// line, the help window's rich text and the support window's plain text.
namespace HelpTexts {

// What the help text depends on.
struct THelpTextValues {
    QString CompanyName;
    QString CardName;
    bool bSeries = true;
    bool MultiPort = false;
    bool OnGetCardStringAssigned = false;
};

// The card name in use: CardNameB when useCardNameB holds, else CardNameA.
QString CardName(const QString& cardNameA, const QString& cardNameB, bool useCardNameB);

// " Series" when bSeries holds, else empty.
QString SeriesSuffix(bool bSeries);

// The header line: "<card><suffix> Settings Program" when cards were found,
// else "No <card> Series Card Found" ("No <card> Found" without bSeries).
QString HeaderText(const QString& cardName, bool bSeries, bool cardsFound);

// The help text's title line as plain text: "<company> <card><suffix> Settings Program".
QString HelpTitle(const QString& companyName, const QString& cardName, bool bSeries);

// The help text as an RTF document (CR LF line breaks). The company and card
// names are escaped, so no name can change the document's structure.
QByteArray HelpRtf(const THelpTextValues& values);

// The support window's text, lines separated by CR LF.
QString SupportText(const QString& companyName, const QString& callHow);

} // namespace HelpTexts
