/*
 * Assembles the header, help and support texts from plain values, without touching a window.
 * HelpRtf joins its pieces in a fixed order: HelpHeading opens the document and sets font, colours
 * and size, the body and the optional notes build on these, and a last brace ends it. Names enter
 * the RTF through RtfEscape, while the plain-text functions insert them as they are.
 */
#include "SetupCtrls/HelpTexts.h"

#include "platform/RtfText.h"

namespace HelpTexts {

namespace {

// Only splits the RTF source into lines; RTF readers ignore it, and the visible breaks come from
// \par.
const QByteArray LineBreak = "\r\n";

// Leaves the outer group open for HelpRtf to close. Colours are numbered from 0 in table order:
// dark grey, yellow, blue, red. HelpBody refers to them as \cf1 to \cf3, so a new colour belongs
// at the end. Sizes are in half points: the title's \fs32 is 16 pt, the following \fs24 is 12 pt.
QByteArray HelpHeading(const THelpTextValues& values) {
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 "
           "Verdana;}}"
           "{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;\\red64\\green64\\blue255;"
           "\\red255\\green64\\blue64;}\\viewkind4\\uc1\\pard\\f0\\fs32\\cf0" +
           LineBreak + "{\\b " + RtfEscape(values.CompanyName) + ' ' + RtfEscape(values.CardName) +
           SeriesSuffix(values.bSeries).toLatin1() + " Settings Program}\\par\\par\\fs24" + LineBreak;
}

// The circle colours agree with RingBlend::RingStyleFor: yellow for settings, blue for options,
// red for calibration. Change them together. Each coloured run has its own braces, so its colour
// and bold end with it.
QByteArray HelpBody() {
    return "This program will help you configure the option jumpers and settings associated with this "
           "product. "
           "You should have the product in-hand when first using this program.\\par\\par" +
           LineBreak +
           "{\\cf1\\fs24\\b Yellow circles} provide information on configuring jumpers and "
           "switches.\\par\\par" +
           LineBreak +
           "{\\cf2\\fs24\\b Blue circles} are informational only. They provide information on standard and "
           "optional features of the product family.\\par\\par" +
           LineBreak +
           "{\\cf3\\fs24\\b Red circles} handle calibration and types of configuration that require actually "
           "controlling the hardware device. Run this settings program again once the card is installed. "
           "Repeat the {\\cf1 setup circles} (using the same settings) to configure this program, then "
           "perform "
           "the {\\cf3 calibration circles}.\\par\\par" +
           LineBreak +
           "Mouse over the highlight circles to see configuration or information popups for {\\cf1 setup}, "
           "{\\cf2 features}, and {\\cf3 calibration}. Click a highlight circle to make its popup remain "
           "on-screen. You can have all or as many of these popups onscreen at the same time as you "
           "desire.\\par\\par" +
           LineBreak;
}

// The first space after \emdash only ends the control word; the second one is printed.
QByteArray MultiPortNote() {
    return "{\\fs32\\b Note:} Make sure to set the jumpers for each option group \\emdash  the configuration "
           "options for each port are handled identically; this program only shows the setup once, but you "
           "need to perform this setup for each group of options on your device.\\par\\par" +
           LineBreak;
}

QByteArray CardListHint(const QString& cardName) {
    const QByteArray card = RtfEscape(cardName);
    return "To see a list of " + card + " cards installed, click \"Display " + card +
           " Cards Installed\" under the File menu.\\par\\par" + LineBreak;
}

} // namespace

QString CardName(const QString& cardNameA, const QString& cardNameB, bool useCardNameB) {
    return useCardNameB ? cardNameB : cardNameA;
}

// The leading space is part of the suffix, so callers append it directly and get no stray space
// when it is empty.
QString SeriesSuffix(bool bSeries) {
    return bSeries ? QStringLiteral(" Series") : QString();
}

QString HeaderText(const QString& cardName, bool bSeries, bool cardsFound) {
    if (cardsFound)
        return cardName + SeriesSuffix(bSeries) + QStringLiteral(" Settings Program");
    // SeriesSuffix does not fit here, because the word "Card" disappears along with "Series".
    return QStringLiteral("No ") + cardName + (bSeries ? QStringLiteral(" Series Card") : QString()) +
           QStringLiteral(" Found");
}

// Repeats the title wording of HelpHeading, unescaped; keep the two in step.
QString HelpTitle(const QString& companyName, const QString& cardName, bool bSeries) {
    return companyName + u' ' + cardName + SeriesSuffix(bSeries) + QStringLiteral(" Settings Program");
}

QByteArray HelpRtf(const THelpTextValues& values) {
    QByteArray rtf = HelpHeading(values) + HelpBody();
    if (values.MultiPort)
        rtf += MultiPortNote();
    if (values.OnGetCardStringAssigned)
        rtf += CardListHint(values.CardName);
    // Closes the group opened by HelpHeading; the pieces in between balance their own braces.
    return rtf + '}';
}

// callHow lands in mid-sentence between "call us " and " for any", so it has to read as a phrase
// there and needs no spaces around it.
QString SupportText(const QString& companyName, const QString& callHow) {
    return QStringLiteral("There are several ways to get technical support. First and fastest is to skim the "
                          "relevant sections of the manual. However, some questions require personal "
                          "assistance, and ") +
           companyName + QStringLiteral(" stands ready to provide that help. You can call us ") + callHow +
           QStringLiteral(
               " for any of your product questions.\r\n\r\nIn order to provide the best and fastest "
               "support possible, we ask that you be at your computer when you call, and have the ") +
           companyName + QStringLiteral(" product manual and Software Master CD at hand.");
}

} // namespace HelpTexts
