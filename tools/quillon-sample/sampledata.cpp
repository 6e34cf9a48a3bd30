/*
 * Fills an open Quillon database with invented data: clients with notes and contacts, letters
 * stored as RTF the way the editor stores them, attached PDF and PNG files, ten years of account
 * transactions, and the practitioner's diary, tasks, notes and contacts. Every random choice comes
 * from a single Generator seeded from the options and is drawn in a fixed order, so the same seed
 * and options write the same rows. Adding, removing or reordering a draw changes everything
 * generated after it. AddSampleData prepares its INSERT statements once, loops over the clients,
 * then adds the practice's own papers and the organiser, all inside one transaction committed at
 * the end. Dates are serial day numbers counted from 30 December 1899, with the time of day as a
 * fraction.
 */
#include "sampledata.h"

#include "data/query.h"

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QRandomGenerator>
#include <QStringList>

namespace {
// The name lists mix accented letters, Cyrillic and Greek script, apostrophes and spaces.
// asciiSlug reduces them to ASCII where an e-mail address or domain is built from them.
const QStringList FirstNames = {
    QStringLiteral("James"),  QStringLiteral("Mary"),     QStringLiteral("Émile"),
    QStringLiteral("Zoë"),    QStringLiteral("Siobhán"),  QStringLiteral("Jürgen"),
    QStringLiteral("Ana"),    QStringLiteral("Mohammed"), QStringLiteral("Priya"),
    QStringLiteral("Wei"),    QStringLiteral("Олег"),     QStringLiteral("Σοφία"),
    QStringLiteral("Chloé"),  QStringLiteral("Łukasz"),   QStringLiteral("Oliver"),
    QStringLiteral("Amelia"), QStringLiteral("George"),   QStringLiteral("Isla"),
    QStringLiteral("Søren"),  QStringLiteral("Nuño"),     QStringLiteral("Yūki"),
    QStringLiteral("Fatima"), QStringLiteral("Thomas"),   QStringLiteral("Grace")};
const QStringList LastNames = {
    QStringLiteral("Smith"),     QStringLiteral("O'Brien"),    QStringLiteral("Müller"),
    QStringLiteral("García"),    QStringLiteral("Dubois"),     QStringLiteral("Nowak"),
    QStringLiteral("Jones"),     QStringLiteral("Kowalczyk"),  QStringLiteral("Patel"),
    QStringLiteral("Chen"),      QStringLiteral("Иванов"),     QStringLiteral("Παπαδόπουλος"),
    QStringLiteral("Taylor"),    QStringLiteral("Brown"),      QStringLiteral("van der Berg"),
    QStringLiteral("Ferreira"),  QStringLiteral("Nakamura"),   QStringLiteral("Wilson"),
    QStringLiteral("Øvergaard"), QStringLiteral("Ní Bhriain"), QStringLiteral("Evans"),
    QStringLiteral("Hughes"),    QStringLiteral("Łęcki"),      QStringLiteral("Roberts")};
const QStringList CompanyWords = {
    QStringLiteral("Acme"),       QStringLiteral("Northwind"), QStringLiteral("Bluebell"),
    QStringLiteral("Harbour"),    QStringLiteral("Café"),      QStringLiteral("Riverside"),
    QStringLiteral("Oakwood"),    QStringLiteral("Summit"),    QStringLiteral("Lindqvist"),
    QStringLiteral("Greenfield"), QStringLiteral("Crèche"),    QStringLiteral("Kingfisher"),
    QStringLiteral("Meridian"),   QStringLiteral("Thistle"),   QStringLiteral("Beacon"),
    QStringLiteral("Ōsaka")};
const QStringList CompanyKinds = {
    QStringLiteral("Ltd"),      QStringLiteral("& Sons"),          QStringLiteral("Partners LLP"),
    QStringLiteral("GmbH"),     QStringLiteral("Bakery"),          QStringLiteral("Consulting"),
    QStringLiteral("Trust"),    QStringLiteral("Dental Practice"), QStringLiteral("S.A.R.L."),
    QStringLiteral("Builders"), QStringLiteral("Accountants"),     QStringLiteral("Foundation")};
const QStringList Streets = {QStringLiteral("High Street"),     QStringLiteral("Church Lane"),
                             QStringLiteral("Station Road"),    QStringLiteral("Rue de la Paix"),
                             QStringLiteral("Königsallee"),     QStringLiteral("Mill Road"),
                             QStringLiteral("Victoria Avenue"), QStringLiteral("Calle Mayor"),
                             QStringLiteral("Park View")};
const QStringList Towns = {QStringLiteral("Little Wittering"),
                           QStringLiteral("Bristol"),
                           QStringLiteral("Lyon"),
                           QStringLiteral("Düsseldorf"),
                           QStringLiteral("Cork"),
                           QStringLiteral("Kraków"),
                           QStringLiteral("York"),
                           QStringLiteral("Sevilla"),
                           QStringLiteral("Aberystwyth")};
const QStringList Positions = {QStringLiteral("Director"),       QStringLiteral("Owner"),
                               QStringLiteral("Office manager"), QStringLiteral("Finance officer"),
                               QStringLiteral("Parent"),         QStringLiteral("Self-employed")};
const QStringList Sentences = {
    QStringLiteral("Prefers to be contacted by e-mail in the mornings."),
    QStringLiteral("Referred by a former client; first meeting went well."),
    QStringLiteral("Asked for a summary of the fees in writing."),
    QStringLiteral("Follow up after the holidays about the \"second phase\"."),
    QStringLiteral("Paid the last invoice late — send a friendly reminder next time."),
    QStringLiteral("Has two sites; post goes to the head office."),
    QStringLiteral("Wants copies of every letter sent to the accountant as well.")};
const QStringList LetterTitles = {
    QStringLiteral("Engagement letter"), QStringLiteral("Progress report"),
    QStringLiteral("Fee proposal"),      QStringLiteral("Meeting minutes"),
    QStringLiteral("Intake form"),       QStringLiteral("Follow-up letter")};
const QStringList Categories = {QStringLiteral("Correspondence"), QStringLiteral("Letter"),
                                QStringLiteral("Report"),         QStringLiteral("Minutes"),
                                QStringLiteral("Intake form"),    QStringLiteral("Other")};

// Wraps one QRandomGenerator seeded once, so a given seed yields the same sequence of draws on
// every run and every platform the generator supports.
class Generator {
public:
    explicit Generator(quint32 seed) : m_rng(seed) {}
    // Returns 0 to n-1. n must be positive, which is why pick is only used on lists that cannot be
    // empty (see the check in addOrganiser).
    int below(int n) { return int(m_rng.bounded(quint32(n))); }
    // Takes one draw of 0 to 99. chance(30) is true for the 30 draws 0 to 29.
    bool chance(int percent) { return below(100) < percent; }
    const QString& pick(const QStringList& list) { return list.at(below(int(list.size()))); }

    QString person() { return pick(FirstNames) + QLatin1Char(' ') + pick(LastNames); }
    // When chance(5) fires, the quoted form such as "The \"Acme\" Ltd" replaces the plain name.
    // The plain name's two picks have already been drawn, so they still move the sequence on.
    QString company() {
        QString name = pick(CompanyWords) + QLatin1Char(' ') + pick(CompanyKinds);
        if (chance(5))
            name = QStringLiteral("The \"") + pick(CompanyWords) + QStringLiteral("\" ") +
                   pick(CompanyKinds);
        return name;
    }
    // Gives a 0 followed by groups of four, three and four digits. Each group is offset so that it
    // never starts with a zero.
    QString phone() {
        return QStringLiteral("0%1 %2 %3")
            .arg(1000 + below(9000))
            .arg(100 + below(900))
            .arg(1000 + below(9000));
    }
    // Builds the lines, joined with CR LF: a house number from 1 to 250 with a street, a unit line
    // in 30 percent of cases, the town, and a code of two capital letters, a space, two digits and
    // a capital letter. Every address therefore has at least three lines.
    QString address() {
        QStringList lines{QString::number(1 + below(250)) + QLatin1Char(' ') + pick(Streets)};
        if (chance(30))
            lines << QStringLiteral("Unit %1").arg(1 + below(40));
        lines << pick(Towns)
              << QStringLiteral("%1%2 %3%4%5")
                     .arg(QChar(u'A' + below(26)))
                     .arg(QChar(u'A' + below(26)))
                     .arg(1 + below(9))
                     .arg(below(10))
                     .arg(QChar(u'A' + below(26)));
        return lines.join(QStringLiteral("\r\n"));
    }
    // Each sentence is picked independently, so a sentence can repeat. The sentences are joined
    // with CR LF.
    QString sentences(int n) {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out << pick(Sentences);
        return out.join(QStringLiteral("\r\n"));
    }
    // Serial days between 2015 and 2025, at a quarter hour of the working day (08:30-17:45).
    double date() { return 42005 + below(3650) + (34 + below(38)) / 96.0; }

private:
    QRandomGenerator m_rng;
};

const QStringList LetterParagraphs = {
    QStringLiteral("Thank you for meeting with us last week. As agreed, this letter sets out the "
                   "scope of the work, the people who will carry it out and the basis of our "
                   "fees, so that we both have a clear record of what was decided."),
    QStringLiteral("We will review the documents you sent us and prepare a short written summary "
                   "of the points that need your attention. Where something is unclear we will "
                   "telephone you rather than guess, and we will note each call on your file."),
    QStringLiteral("Our fees are charged by the hour at the rates shown below, and we will tell "
                   "you before the total is likely to exceed the estimate. Invoices are sent at "
                   "the end of each month and are payable within thirty days."),
    QStringLiteral("Please let us have copies of the last two years' statements, any "
                   "correspondence with the other party and a list of the dates that matter to "
                   "you. Originals are not needed; clear scans or photocopies are fine."),
    QStringLiteral("Everything you tell us is kept confidential and stored securely. We keep your "
                   "file for seven years after the work is finished, after which it is destroyed "
                   "unless you ask us to return it to you."),
    QStringLiteral("If you are unhappy with any part of our service, please tell us straight away "
                   "so that we can put it right. Most concerns are resolved quickly by a "
                   "conversation, and we welcome your comments."),
    QStringLiteral("The next step is a second meeting at which we will go through the summary "
                   "together and agree a timetable for the remaining work. Our office will "
                   "contact you to arrange a time that suits you."),
    QStringLiteral("We have now completed the first stage. The enclosed report explains what we "
                   "found, what we recommend and the options open to you, with the likely cost "
                   "and timescale of each.")};
const QStringList NoteTitles = {QStringLiteral("Phone call"), QStringLiteral("Meeting"),
                                QStringLiteral("Reminder"),   QStringLiteral("E-mail received"),
                                QStringLiteral("Site visit"), QStringLiteral("Call back")};
const QStringList ContactRoles = {QStringLiteral("Spouse"),    QStringLiteral("Accountant"),
                                  QStringLiteral("Solicitor"), QStringLiteral("Son"),
                                  QStringLiteral("Daughter"),  QStringLiteral("Assistant"),
                                  QStringLiteral("GP"),        QStringLiteral("Office manager")};
// One fee item carries an embedded CR LF, so some invoice line descriptions span two lines.
const QStringList FeeItems = {
    QStringLiteral("Initial consultation"),
    QStringLiteral("Review of documents and correspondence"),
    QStringLiteral("Preparation of annual accounts"),
    QStringLiteral("Attendance at meeting, including travel"),
    QStringLiteral("Drafting of agreement\r\nto the scope agreed in our letter"),
    QStringLiteral("Telephone advice"),
    QStringLiteral("Tax return and computations"),
    QStringLiteral("Follow-up session")};
const QStringList Disbursements = {QStringLiteral("Court fee"), QStringLiteral("Land Registry fee"),
                                   QStringLiteral("Courier"), QStringLiteral("Travel expenses"),
                                   QStringLiteral("Copying and binding")};

const QStringList AppointmentSubjects = {
    QStringLiteral("Consultation"), QStringLiteral("Review meeting"),
    QStringLiteral("Telephone appointment"), QStringLiteral("Signing of accounts"),
    QStringLiteral("First meeting")};
const QStringList TaskTitles = {
    QStringLiteral("Renew professional indemnity insurance"),
    QStringLiteral("Send engagement letters to new clients"),
    QStringLiteral("Chase unpaid invoices"),
    QStringLiteral("Back up the practice files"),
    QStringLiteral("Book annual training"),
    QStringLiteral("Order stationery"),
    QStringLiteral("Prepare the quarterly VAT return"),
    QStringLiteral("Update the fee schedule")};
const QStringList OrganiserRoles = {
    QStringLiteral("IT support"), QStringLiteral("Bank manager"), QStringLiteral("Landlord"),
    QStringLiteral("Insurance broker"), QStringLiteral("Bookkeeper (freelance)"),
    QStringLiteral("Printer and stationer")};

const QStringList GeneralTitles = {QStringLiteral("Practice policy on data protection"),
                                   QStringLiteral("Fee schedule"),
                                   QStringLiteral("Annual report to partners"),
                                   QStringLiteral("Office procedures"),
                                   QStringLiteral("Complaints procedure"),
                                   QStringLiteral("Staff handbook")};

// RTF text of a plain string: non-ASCII as \uN? so any reader gets it.
QByteArray rtfText(const QString& text) {
    // Converts text to the RTF body form, one UTF-16 unit at a time.
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Backslash and braces are RTF syntax and get a backslash in front of them. LF becomes
        // \line and CR is dropped, so a CR LF pair yields exactly one line break.
        if (u == u'\\' || u == u'{' || u == u'}')
            out += '\\', out += char(u);
        else if (u == u'\n')
            out += "\\line ";
        else if (u == u'\r')
            continue;
        else if (u < 128)
            out += char(u);
        else
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
    }
    return out;
}

// A letter of a page or two, as the editor stores it (RTF) and as search reads it (text).
struct SampleLetter {
    // The letter as plain text, with paragraphs joined by CR LF; this is what gets stored in the
    // letter column.
    QString text;
    // The complete RTF document, from {\rtf1 to the closing brace; this is what gets stored in the
    // file column.
    QByteArray rtf;
};

// Builds the RTF and the plain text side by side: para appends one paragraph to both, so they list
// the same paragraphs in the same order. The address goes under the name when it is given, and a
// fee table follows the second body paragraph when table is true.
SampleLetter makeLetter(Generator& g, const QString& to, const QString& address, bool table) {
    SampleLetter out;
    QStringList text;
    QByteArray& rtf = out.rtf;
    // The header declares two fonts and a colour table. Its first entry, left empty, is the
    // automatic colour, so \cf2 selects the third colour. The page size and margins are in twips.
    rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman "
          "Times New Roman;}}{\\colortbl;\\red0\\green0\\blue0;\\red31\\green73\\blue125;}"
          "\\paperw11906\\paperh16838\\margl1440\\margr1440\\margt1440\\margb1440\n";
    // Each paragraph restarts from \pard\plain, so no formatting carries over from the one before.
    // format adds extra controls such as right alignment and bold.
    const auto para = [&](const QString& s, const QByteArray& format = QByteArray()) {
        rtf += "\\pard\\plain\\sa160\\f0\\fs22 " + format + rtfText(s) + "\\par\n";
        text << s;
    };
    para(QStringLiteral("Riverside Practice, 12 Mill Road, York YO1 7HH"), "\\qr\\cf2\\b ");
    // The "\n" and the address's CR LF pairs all become \line in the RTF, so the name and address
    // form one paragraph, while the text keeps them unchanged.
    para(address.isEmpty() ? to : to + QStringLiteral("\n") + address);
    para(QStringLiteral("Dear ") + to + QLatin1Char(','));
    // Draws 3 to 6 body paragraphs, picked with repeats allowed.
    const int paragraphs = 3 + g.below(4);
    for (int i = 0; i < paragraphs; ++i) {
        para(g.pick(LetterParagraphs));
        // In the text, the table appears as a tab-separated heading line followed by one line for
        // each item row.
        if (table && i == 1) {
            text << QStringLiteral("Item\tHours\tAmount");
            rtf += "\\pard\\plain\\sa60\\f0\\fs20\n";
            const auto row = [&](const QStringList& cells, bool bold) {
                rtf += "\\trowd\\trgaph108\\trleft0";
                // The three cells have their right edges at 5000, 6800 and 9000 twips, and each
                // has a single border of width 10 on all four sides.
                for (int x : {5000, 6800, 9000}) {
                    rtf += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs"
                           "\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx" +
                           QByteArray::number(x);
                }
                rtf += "\n";
                // Bold is switched on and off inside each cell, so the heading and total rows stay
                // bold without spilling into the rows that follow.
                for (const QString& cell : cells) {
                    rtf += QByteArray("\\pard\\plain\\intbl\\f0\\fs20 ") + (bold ? "\\b " : "") +
                           rtfText(cell) + (bold ? "\\b0" : "") + "\\cell\n";
                }
                rtf += "\\row\n";
            };
            row({QStringLiteral("Item"), QStringLiteral("Hours"), QStringLiteral("Amount")}, true);
            int total = 0;
            // Adds 2 to 5 item rows at 85 per hour. For example, 3 hours give "255.00", and items
            // of 3 and 5 hours give a total row of "680.00".
            for (int r = 0, n = 2 + g.below(4); r < n; ++r) {
                const int hours = 1 + g.below(12);
                total += hours * 85;
                const QStringList cells{g.pick(LetterTitles), QString::number(hours),
                                        QStringLiteral("%1.00").arg(hours * 85)};
                row(cells, false);
                text << cells.join(QLatin1Char('\t'));
            }
            row({QStringLiteral("Total"), QString(), QStringLiteral("%1.00").arg(total)}, true);
        }
    }
    para(QStringLiteral("Yours sincerely"));
    para(QStringLiteral("Riverside Practice"), "\\i ");
    // Closes the group opened by {\rtf1.
    rtf += "}";
    out.text = text.join(QStringLiteral("\r\n"));
    return out;
}

// A one-page PDF file with a few lines of text, as a scanner or another program writes one.
QByteArray makePdf(const QStringList& lines) {
    // Sets up the content stream: begin text, font F1 at 14 points, start 72 points from the left
    // and 770 from the bottom, and 18 points between lines. Each line is shown with Tj, then T*
    // moves down one line.
    QByteArray content = "BT /F1 14 Tf 72 770 Td 18 TL\n";
    for (const QString& line : lines) {
        QByteArray escaped;
        // toLatin1 turns characters outside Latin-1 into '?'. Parentheses and backslashes are
        // escaped because they delimit PDF strings.
        for (const char c : line.toLatin1()) {
            if (c == '(' || c == ')' || c == '\\')
                escaped += '\\';
            escaped += c;
        }
        content += "(" + escaped + ") Tj T*\n";
    }
    content += "ET\n";
    // Object numbers come from list position, 1 to 5, so the references "2 0 R", "4 0 R" and "5 0
    // R" depend on this order. /Length is the exact byte count of the content stream.
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
            "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    QByteArray pdf = "%PDF-1.4\n";
    // The byte offset of each object is recorded just before the object is written, for the
    // cross-reference table.
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The cross-reference table has the free entry 0 plus one entry per object, hence
    // objects.size() + 1 = 6 entries here and in /Size. Each entry is a 10-digit offset, a
    // generation and a flag, 20 bytes with its trailing space and newline.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // startxref holds the byte offset of the xref keyword, so a reader can find the table by
    // starting from the end of the file.
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// A small PNG picture (a "photo" of coloured blocks), drawn without fonts.
QByteArray makePicture(Generator& g) {
    // Draws a 320 by 200 picture: sky above row 120 and ground below it. The ground's red rises
    // with y, and its green is drawn afresh for every pixel, 25,600 draws per picture (80 rows of
    // 320), all of which move the generator on.
    QImage image(320, 200, QImage::Format_RGB32);
    const QRgb sky = qRgb(120 + g.below(80), 160 + g.below(60), 220);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = y < 120 ? sky : qRgb(60 + y / 4, 120 + g.below(8), 50);
    }
    // Three buildings on the horizon.
    for (int b = 0; b < 3; ++b) {
        // Building b starts at 20 + 100b plus 0 to 19 and is 60 pixels wide. The rightmost
        // building starts at most at 239 and ends at 298, inside the 320-pixel line. Tops lie
        // between 50 and 89, and every building reaches down to row 149.
        const int left = 20 + b * 100 + g.below(20);
        const int top = 50 + g.below(40);
        const QRgb wall = qRgb(150 + g.below(100), 90 + g.below(80), 60 + g.below(60));
        for (int y = top; y < 150; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = left; x < left + 60; ++x)
                line[x] = wall;
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// NFD splits an accented letter into its base letter and a combining mark. The mark is not a
// letter, so it is dropped, as are non-ASCII letters, and what remains is lower-cased. "Émile"
// gives "emile" and "O'Brien" gives "obrien". "Łukasz" gives "ukasz", because Ł has no
// decomposition. "Олег" leaves nothing, so "client" is returned instead.
QString asciiSlug(const QString& s) {
    QString out;
    for (const QChar c : s.normalized(QString::NormalizationForm_D)) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            out += c.toLower();
    }
    return out.isEmpty() ? QStringLiteral("client") : out;
}

// The practitioner's diary around today (so the Today page has something on it), with several
// appointments in one hour, one across midnight and a conference over days; tasks, some done;
// the organiser's own notes and contacts.
void addOrganiser(Generator& g, const QStringList& clientNames) {
    // Diary entries get clientid 0 and no reminder. The end is the start plus minutes / 1440, so
    // 90 minutes add 0.0625 of a day.
    TQuery appointment(QStringLiteral(
        "INSERT INTO ocalendar (subject, client, clientid, startdate, enddate, remindertme, "
        "showreminder, notes) VALUES (?, ?, 0, ?, ?, 0, 0, ?)"));
    const auto add = [&](const QString& subject, const QString& client, double start,
                         double minutes, const QString& notes) {
        appointment.bind(subject).bind(client).bind(start).bind(start + minutes / 1440.0)
            .bind(notes).exec();
    };
    // today is the serial day number of the current date, counted from 30 December 1899 as day 0,
    // with no time part.
    const double today = double(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    for (int day = -30; day <= 30; ++day) {
        const int weekday = QDate::currentDate().addDays(day).dayOfWeek();
        // Days 6 and 7, Saturday and Sunday, get no random appointments.
        if (weekday > 5)
            continue;
        // Each weekday gets 0 to 4 appointments.
        for (int n = g.below(5); n > 0; --n) {
            // With no clients, the appointment gets no client name rather than a pick from an
            // empty list.
            const QString client = clientNames.isEmpty() ? QString() : g.pick(clientNames);
            // 36/96 of a day is 09:00 and 67/96 is 16:45. With durations of 30 to 120 minutes, the
            // latest entry ends at 18:45 on the same day.
            const double start = today + day + (36 + g.below(32)) / 96.0; // 09:00 to 16:45
            add(g.pick(AppointmentSubjects) + QStringLiteral(" - ") + client.left(40),
                client.left(50), start, 30.0 * (1 + g.below(4)),
                g.chance(40) ? g.sentences(1 + g.below(2)) : QString());
        }
    }
    // Two at ten today, and a third at a quarter past.
    add(QStringLiteral("Review of accounts"), QString(), today + 40 / 96.0, 60, QString());
    // 40/96 of a day is exactly ten hours, so this entry and the review start at 10:00. The 41/96
    // below is 10:15, which puts all three in one hour.
    add(QStringLiteral("Call with the bank"), QString(), today + 40 / 96.0, 15, QString());
    add(QStringLiteral("Post to sign"), QString(), today + 41 / 96.0, 15, QString());
    // 22/24 puts the start at 22:00 two days ahead, and 180 minutes carry the end to 01:00 on the
    // following day.
    add(QStringLiteral("Filing deadline: returns to submit by 01:00"), QString(),
        today + 2 + 22 / 24.0, 180, QStringLiteral("Online filing closes at one in the morning."));
    // Starts at 09:00 nine days ahead and lasts 2 × 1440 + 8 × 60 minutes, two days and eight
    // hours, so it ends at 17:00 two days later.
    add(QStringLiteral("Professional conference"), QString(), today + 9 + 9 / 24.0,
        2 * 1440 + 8 * 60, QStringLiteral("Hotel booked; slides to send beforehand."));

    // Binds one task per title in TaskTitles, so the number of tasks is fixed and only their
    // dates, priorities, notes and states vary.
    TQuery task(QStringLiteral("INSERT INTO otodo (\"desc\", \"date\", priority, notes, "
                               "completed) VALUES (?, ?, ?, ?, ?)"));
    const QStringList priorities = {QStringLiteral("Normal"), QStringLiteral("High"),
                                    QStringLiteral("Medium"), QStringLiteral("Low")};
    for (int i = 0; i < TaskTitles.size(); ++i) {
        // Due dates run from 10 days before today to 19 days after, at times between 09:00 and
        // 16:45.
        const double due = today - 10 + g.below(30) + (36 + g.below(32)) / 96.0;
        // About 70 percent of tasks due before the start of today are stored as done (-1), and all
        // others as 0. Tasks without notes get an empty string that is not null, unlike the
        // QString() used elsewhere.
        task.bind(TaskTitles.at(i))
            .bind(due)
            .bind(g.pick(priorities))
            .bind(g.chance(50) ? g.sentences(1 + g.below(2)) : QString(QLatin1String("")))
            .bind(due < today && g.chance(70) ? -1 : 0)
            .exec();
    }

    // Adds four organiser notes, each dated up to 199 days back with two to five sentences.
    TQuery note(QStringLiteral("INSERT INTO onotes (\"desc\", \"date\", notes) VALUES (?, ?, ?)"));
    for (const QString& title : {QStringLiteral("Ideas for the newsletter"),
                                 QStringLiteral("Office move checklist"),
                                 QStringLiteral("Training to book"),
                                 QStringLiteral("Supplier phone numbers")})
        note.bind(title).bind(today - g.below(200) + (36 + g.below(32)) / 96.0)
            .bind(g.sentences(2 + g.below(4))).exec();

    // Adds one contact per organiser role, with client_id 0 and blank Home and Fax. Birth days
    // come from the same range as the clients' contacts.
    TQuery contact(QStringLiteral(
        "INSERT INTO contacts (client_id, Firstname, Lastname, Address, DOB, Work, Home, Mobile, "
        "Fax, Email, Notes) VALUES (0, ?, ?, ?, ?, ?, '', ?, '', ?, ?)"));
    // The e-mail name below is built from the two slugs joined by a dot.
    for (const QString& role : OrganiserRoles) {
        const QString first = g.pick(FirstNames);
        const QString last = g.pick(LastNames);
        contact.bind(first)
            .bind(last)
            .bind(g.address())
            .bind(double(14611 + g.below(25000)))
            .bind(g.phone())
            .bind(g.phone())
            .bind(asciiSlug(first) + QLatin1Char('.') + asciiSlug(last) +
                  QStringLiteral("@example.com"))
            .bind(role)
            .exec();
    }
}

} // namespace

// Adds options.clients clients. When options.documents is set, it also adds their letters, files,
// notes, contacts and accounts, then the practice's papers and the organiser. With documents off,
// it writes client rows only.
void AddSampleData(const SampleOptions& options) {
    Generator g(options.seed);
    // The transaction is opened before the first insert, and commit at the end makes all rows part
    // of it.
    TTransaction transaction;
    // Each statement is prepared once and rebound for every row.
    TQuery client(QStringLiteral(
        "INSERT INTO client (ledtCompanyName, memAddress, ledtPrimaryContact, ledtOffice, ledtFax, "
        "ledtEmail, ledtPosition, ledtWebsite, ledtOther1, ledtOther2, ledtOther3, ledtReference, "
        "memNotes) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    TQuery letter(QStringLiteral(
        "INSERT INTO letters (clientid, \"desc\", \"type\", category, \"date\", source, letter, "
        "\"file\") VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    TQuery note(QStringLiteral(
        "INSERT INTO notes (clientid, \"desc\", \"date\", notes) VALUES (?, ?, ?, ?)"));
    TQuery contactRow(QStringLiteral(
        "INSERT INTO contacts (client_id, Firstname, Lastname, Address, DOB, Work, Home, Mobile, "
        "Fax, Email, Notes) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Categories.at(type) needs a type from 0 to 5, and every caller passes below(6) or a constant
    // in that range. Source 0 is an editor letter, with RTF bytes as its file; source 1 is an
    // attached file, named in the letter column.
    const auto addLetter = [&](qint64 owner, const QString& desc, int type, double date, int source,
                               const QString& text, const QByteArray& file) {
        letter.bind(owner)
            .bind(desc)
            .bind(type)
            .bind(Categories.at(type))
            .bind(date)
            .bind(source)
            .bind(text)
            .bind(file)
            .exec();
    };
    // Bound wherever a field is left blank.
    const QString empty = QStringLiteral("");
    QStringList clientNames;
    TQuery account(QStringLiteral(
        "INSERT INTO accounts (client_id, tdate, trans_ref, tdesc, ttype, tvalue, idetails) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    TQuery invoiceLine(
        QStringLiteral("INSERT INTO invoice_lines (account_id, idesc, ivalue) VALUES (?, ?, ?)"));
    // Amounts are kept as integer cents and divided by 100 only when bound, so 152500 cents are
    // stored as 1525.00.
    const auto addTransaction = [&](qint64 owner, double date, const QString& ref,
                                    const QString& desc, int type, qint64 cents,
                                    const QString& details) {
        account.bind(owner)
            .bind(date)
            .bind(ref)
            .bind(desc)
            .bind(type)
            .bind(double(cents) / 100.0)
            .bind(details)
            .exec();
        // Returns the new row's id, so invoice lines can refer to their invoice.
        return account.lastInsertId().toLongLong();
    };
    // A client's account over the ten years: invoices with their lines, most paid in full a
    // few weeks later, some in part, the odd credit note and disbursement.
    int invoiceNumber = 1000;
    // invoiceNumber is captured by reference and shared by all clients, so references run
    // INV-1001, INV-1002 and on across the whole database.
    const auto addAccount = [&](Generator& g, qint64 owner, const QString& details) {
        // The first invoice falls on day 42005 to 42904. There are at most ten invoices, and the
        // loop stops once day reaches 45650.
        double day = 42005 + g.below(900);
        for (int n = 1 + g.below(10); n > 0 && day < 45650; --n) {
            QList<QPair<QString, qint64>> lines;
            qint64 total = 0;
            for (int l = 0, count = 1 + g.below(4); l < count; ++l) {
                const QString item = g.pick(FeeItems);
                // Every line is a multiple of 2500 cents, so a total is too, and half of it below
                // is always whole cents.
                const qint64 cents = (2 + g.below(60)) * 2500; // 50.00 to 1,525.00 in 25s
                lines.append({item, cents});
                total += cents;
            }
            // Invoice times fall between 08:30 and 17:45, as in date().
            const double when = day + (34 + g.below(38)) / 96.0;
            const QString ref = QStringLiteral("INV-%1").arg(++invoiceNumber);
            // The invoice (ttype 0) is added before its lines, which need its id. Its total is the
            // exact sum of the lines in cents.
            const qint64 invoice = addTransaction(
                owner, when, ref, QStringLiteral("Professional services"), 0, total, details);
            for (const auto& [item, cents] : lines)
                invoiceLine.bind(invoice).bind(item).bind(double(cents) / 100.0).exec();
            // A disbursement has ttype 3, an amount of 5.00 to 44.50, and the invoice's date and
            // reference.
            if (g.chance(12)) // expenses passed on to the client
                addTransaction(owner, when, ref, g.pick(Disbursements), 3,
                               (5 + g.below(40)) * 100 + 50 * g.below(2), details);
            // Payment falls 14 to 53 days after the invoice. A payment (ttype 1) is added only
            // when it falls before day 45650, and then with an 85 percent chance.
            const double paid = when + 14 + g.below(40);
            if (paid < 45650 && g.chance(85)) {
                // One payment in ten covers half the total, for example 750.00 of a 1,500.00
                // invoice. Cheque numbers run from 100000 to 999998.
                const qint64 part = g.chance(10) ? total / 2 : total;
                addTransaction(owner, paid,
                               g.chance(50) ? QStringLiteral("BACS")
                                            : QStringLiteral("Cheque %1").arg(100000 + g.below(899999)),
                               QStringLiteral("Payment of %1, thank you").arg(ref), 1, part,
                               details);
            }
            // A credit note (ttype 2) of 10.00 to 100.00 is dated three days after the payment
            // date, whether or not a payment was added. Its number repeats the invoice's number.
            if (g.chance(6))
                addTransaction(owner, paid + 3, QStringLiteral("CN-%1").arg(invoiceNumber),
                               QStringLiteral("Goodwill credit on %1").arg(ref), 2,
                               (1 + g.below(10)) * 1000, details);
            // The next invoice follows 30 to 329 days later.
            day += 30 + g.below(300);
        }
    };

    for (int i = 0; i < options.clients; ++i) {
        // A contact person is drawn for every client. Private clients use that person as their
        // name, and companies store them as the primary contact.
        const bool isCompany = g.chance(45);
        const QString contact = g.person();
        QString name = isCompany ? g.company() : contact;
        if (g.chance(2)) // names longer than any list column is wide
            name += QStringLiteral(" Holdings and Associated Enterprises of the Northern Region");
        // A company's slug comes from its first word, so the quoted form gives "the". A private
        // client's slug is the whole name with spaces, accents and non-ASCII letters dropped.
        const QString slug = asciiSlug(isCompany ? name.section(QLatin1Char(' '), 0, 0) : contact);
        const QString domain =
            slug + (g.chance(50) ? QStringLiteral(".example.com") : QStringLiteral(".example.org"));
        const QString clientAddress = g.address();
        // The names are kept for the organiser, which picks appointment clients from them.
        clientNames << name;
        // The chained binds draw from g left to right. Since C++17 the object of each call is
        // evaluated before its arguments, so the draws happen in the order written. The reference
        // is i + 1 padded to six digits, so the first client is C000001.
        client.bind(name)
            .bind(clientAddress)
            .bind(isCompany ? contact : empty)
            .bind(g.phone())
            .bind(g.chance(20) ? g.phone() : empty)
            .bind(QStringLiteral("info@") + domain)
            .bind(g.pick(Positions))
            .bind(g.chance(60) ? QStringLiteral("https://www.") + domain : empty)
            .bind(g.chance(30) ? g.phone() : empty)
            .bind(empty)
            .bind(empty)
            .bind(QStringLiteral("C%1").arg(i + 1, 6, 10, QLatin1Char('0')))
            .bind(g.chance(70) ? g.sentences(1 + g.below(4)) : empty)
            .exec();
        // Without documents, everything below is skipped and the generator makes fewer draws. So
        // from the second client on, the client rows for a given seed differ from those of a run
        // with documents.
        if (!options.documents)
            continue;
        // The id of the client just inserted; every row below refers to it.
        const qint64 id = client.lastInsertId().toLongLong();
        // A second address, separate from the client's stored one, heads every letter for this
        // client.
        const QString address = g.address();
        // Adds 1 to 4 letters of random type, 30 percent of them with a fee table.
        for (int d = 0, n = 1 + g.below(4); d < n; ++d) {
            const int type = g.below(6);
            const SampleLetter body = makeLetter(g, contact, address, g.chance(30));
            addLetter(id, g.pick(LetterTitles), type, g.date(), 0, body.text, body.rtf);
        }
        // 30 percent of clients get a signed PDF. The client name in it passes through toLatin1,
        // so letters outside Latin-1 appear as '?'.
        if (g.chance(30)) {
            addLetter(id, QStringLiteral("Signed engagement letter"), 1, g.date(), 1,
                      QStringLiteral("engagement-signed.pdf"),
                      makePdf({QStringLiteral("Engagement letter"), name,
                               QStringLiteral("Signed and returned")}));
        }
        // 20 percent of clients get a picture, each drawn from the shared generator.
        if (g.chance(20)) {
            addLetter(id, QStringLiteral("Site photograph"), 5, g.date(), 1,
                      QStringLiteral("site-photo.png"), makePicture(g));
        }
        // Adds 0 to 3 notes per client.
        for (int k = 0, n = g.below(4); k < n; ++k) {
            note.bind(id)
                .bind(g.pick(NoteTitles))
                .bind(g.date())
                .bind(g.sentences(1 + g.below(4)))
                .exec();
        }
        // Adds 0 to 3 contacts per client. The e-mail address is built for every contact, even the
        // 25 percent that store it blank.
        for (int k = 0, n = g.below(4); k < n; ++k) {
            const QString first = g.pick(FirstNames);
            const QString last = g.pick(LastNames);
            const QString mail = asciiSlug(first) + QLatin1Char('.') + asciiSlug(last) +
                                 QStringLiteral("@example.net");
            contactRow.bind(id)
                .bind(first)
                .bind(last)
                .bind(g.chance(60) ? g.address() : empty)
                .bind(double(14611 + g.below(25000))) // born 1940 to 2008
                .bind(g.chance(70) ? g.phone() : empty)
                .bind(g.chance(50) ? g.phone() : empty)
                .bind(g.chance(80) ? g.phone() : empty)
                .bind(g.chance(10) ? g.phone() : empty)
                .bind(g.chance(75) ? mail : empty)
                .bind(g.chance(40) ? g.pick(ContactRoles) : empty)
                .exec();
        }
        // The account details hold the client's name and stored address, separated by a single CR.
        addAccount(g, id, name + QLatin1Char('\r') + clientAddress);
    }
    // The practice's own papers, tied to no client.
    if (options.documents) {
        // The practice gets 3 + clients / 25 papers: 15 for 300 clients, 83 for 2000, and still 3
        // for none.
        for (int d = 0, n = 3 + options.clients / 25; d < n; ++d) {
            const int type = g.below(6);
            const SampleLetter body =
                makeLetter(g, QStringLiteral("Colleagues"), QString(), g.chance(40));
            // Each title once before any comes round again, with its year when it does.
            QString title = GeneralTitles.at(d % GeneralTitles.size());
            // The first six papers use the plain titles. d = 6 gives "(2017)" after the first
            // title, and d = 12 gives "(2018)".
            if (d >= GeneralTitles.size())
                title += QStringLiteral(" (%1)").arg(2016 + d / GeneralTitles.size());
            // clientid 0 marks a document that belongs to the practice.
            addLetter(0, title, type, g.date(), 0, body.text, body.rtf);
        }
        addLetter(0, QStringLiteral("Insurance certificate"), 4, g.date(), 1,
                  QStringLiteral("insurance-certificate.pdf"),
                  makePdf({QStringLiteral("Professional indemnity insurance"),
                           QStringLiteral("Certificate of cover")}));
        addLetter(0, QStringLiteral("Office front"), 5, g.date(), 1,
                  QStringLiteral("office-front.png"), makePicture(g));
        // The organiser is added after the client loop, so clientNames already holds every client.
        addOrganiser(g, clientNames);
    }
    // Commits every row added since the transaction was opened.
    transaction.commit();
}
