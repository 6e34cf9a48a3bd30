/*
 * Adds the editor's insert actions to the Insert menu, the main toolbar and the Format menu, and
 * runs each change inside one edit block on the view's cursor. Pictures are stored as document
 * resources under a name built from a hash of their file data, with the raw bytes kept under a
 * second name from PictureDataName; inserting a file copies both resources over from a scratch
 * document. Links pass IsSafeAddress twice: once when inserted, and again when a Ctrl+click caught
 * by an event filter on the viewport opens them through a replaceable opener. The properties
 * command decides what is at the caret (a picture, then a horizontal line, then a table, then a
 * text run) and writes the dialog's values back to that item's format.
 */
#include "documents/commands_insert.h"

#include "documents/document.h"
#include "documents/document_editor.h"
#include "documents/documentview.h"
#include "documents/hyperlink_dialog.h"
#include "documents/prop_dialog.h"
#include "documents/symbol_dialog.h"
#include "rtf/itemprops.h"
#include "rtf/pictures.h"
#include "shell/messages.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace {
// One opener is shared by every instance and built on first use; SetUrlOpener overwrites it for
// the whole process.
std::function<void(const QUrl&)>& urlOpener() {
    static std::function<void(const QUrl&)> opener = [](const QUrl& url) {
        QDesktopServices::openUrl(url);
    };
    return opener;
}

// A document keeps a picture under a name made from its file data, so the same picture
// inserted twice is stored once.
QString addPicture(QTextDocument* doc, const QImage& image, const QByteArray& data) {
    // The name depends only on the bytes, not on the file name: two files with equal content get
    // one name, while the same picture saved in another format gets another.
    const QString name =
        QStringLiteral("picture:") +
        QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
    doc->addResource(QTextDocument::ImageResource, QUrl(name), image);
    // The original bytes are kept beside the decoded image, under the name PictureDataName derives
    // from the picture's name.
    doc->addResource(QTextDocument::ImageResource, PictureDataName(name), data);
    return name;
}

// The width text runs in, in the pixels (96 per inch) that formats measure in.
double textWidth(const TDocument& doc) {
    const TPageSetup& page = doc.PageSetup();
    // Example: a 210 mm sheet with 20 mm margins on each side leaves 170 mm, and 170 / 25.4 × 96 ≈
    // 642.5 pixels.
    const double mm = page.SheetMm().width() - page.marginsMm.left() - page.marginsMm.right();
    return mm / 25.4 * 96.0;
}

// The picture's own size, made smaller where it is wider than the text.
QSizeF fitted(const QSize& pixels, double width) {
    QSizeF size(pixels);
    // The height scales by the same ratio: 1000×500 pixels fitted to 642.5 gives 642.5×321.25. A
    // width of zero or less leaves the size unchanged.
    if (width > 0 && size.width() > width)
        size = QSizeF(width, size.height() * width / size.width());
    return size;
}

QByteArray readFile(const QString& fileName) {
    QFile file(fileName);
    // A file that cannot be opened gives an empty array, which callers treat like content they
    // cannot use.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The picture the cursor's selection or the caret's neighbour is; a null cursor for none.
QTextCursor pictureAt(const QTextCursor& caret) {
    QTextCursor c(caret.document());
    const int start = caret.selectionStart();
    const int end = caret.selectionEnd();
    QList<int> candidates;
    // Only a one-character selection, or none at all, is considered. With a bare caret, the
    // character after it is tried before the one before it.
    if (end - start == 1)
        candidates = {start};
    else if (start == end)
        candidates = {start, start - 1};
    for (int pos : candidates) {
        if (pos < 0)
            continue;
        c.setPosition(pos);
        // This fails at the end of the document, where there is no next character to select.
        if (!c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor))
            continue;
        // An image format alone is not enough; the selected character must also be the object
        // replacement character that stands for the picture in the text.
        if (c.charFormat().isImageFormat() &&
            c.selectedText() == QString(QChar::ObjectReplacementCharacter))
            return c;
    }
    return QTextCursor();
}

// The text the properties are about: the selection, else the run of one format at the caret.
QTextCursor textAt(const QTextCursor& caret) {
    if (caret.hasSelection())
        return caret;
    const QTextBlock block = caret.block();
    const int pos = caret.position();
    // Walks the caret's block fragment by fragment, looking for the fragment that holds the caret
    // and counting a fragment's end position as inside it.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (pos >= f.position() && pos <= f.position() + f.length()) {
            QTextCursor c(caret.document());
            c.setPosition(f.position());
            c.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
            auto next = it;
            ++next;
            // At a boundary the caret belongs to the later fragment; only the block's last
            // fragment is returned for its end position. Example: with fragments 10–15 and 15–20
            // and the caret at 15, the result is 15–20.
            if (pos < f.position() + f.length() || next.atEnd())
                return c;
        }
    }
    // An empty block has no fragments, so the bare caret comes back with nothing selected.
    return caret;
}
} // namespace

TInsertCommands::TInsertCommands(TfrmDocumentEditor& editor) : QObject(&editor), m_editor(editor) {
    setObjectName(QStringLiteral("InsertCommands"));
    QMenu* insert = editor.Menu(QStringLiteral("Insert1"));
    QAction* file = Action("actInsertFile", QStringLiteral("Insert &File..."), "insert-text",
                           &TInsertCommands::actInsertFileExecute);
    file->setToolTip(QStringLiteral("Insert a document file at the caret"));
    QAction* symbol = Action("actInsertSymbol", QStringLiteral("S&ymbol..."), "character-set",
                             &TInsertCommands::actInsertSymbolExecute);
    QAction* line = Action("actInsertHLine", QStringLiteral("&Horizontal Line"),
                           "insert-horizontal-rule", &TInsertCommands::actInsertHLineExecute);
    QAction* link = Action("actInsertHyperlink", QStringLiteral("Hyper&link..."), "insert-link",
                           &TInsertCommands::actInsertHyperlinkExecute);
    link->setToolTip(QStringLiteral("Insert URL"));
    link->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    link->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QAction* picture = Action("actInsertPicture", QStringLiteral("&Picture..."), "insert-image",
                              &TInsertCommands::actInsertPictureExecute);
    picture->setToolTip(QStringLiteral("Insert picture"));

    // File and symbol come before the entries of the window itself, the rest after them.
    QAction* first = insert->actions().value(0);
    // With an empty menu, first is null and insertActions appends instead, so file and symbol
    // still come before the entries added later.
    insert->insertActions(first, {file, symbol});
    insert->insertSeparator(first);
    insert->addSeparator();
    // Symbol is offered in both places; a widget holds an action once, so a twin runs it. The
    // twin has no access key of its own: Alt+Y reaches the first.
    QAction* symbolEnd = Action("actInsertSymbolEnd", QString(symbol->text()).remove(u'&'),
                                "character-set", &TInsertCommands::actInsertSymbolExecute);
    insert->addActions({line, link, symbolEnd, picture});

    QToolBar* main = editor.ToolBar(QStringLiteral("tbrMain"));
    main->addSeparator();
    // The toolbar shares the menu's action objects, so enabled state and shortcuts are the same in
    // both places.
    main->addActions({picture, link});

    QAction* properties =
        Action("actObjectProperties", QStringLiteral("Object &Properties"), "document-properties",
               &TInsertCommands::actObjectPropertiesExecute);
    editor.Menu(QStringLiteral("Format1"))->addAction(properties);
    // Every context menu the editor builds gets a Properties entry; the click position is not
    // used.
    editor.AddContextMenuHook(
        [this](QMenu& menu, const QPoint& pos) { AddContextEntries(menu, pos); });

    // Ctrl+click on a link opens it; a plain click only places the caret.
    editor.rve()->viewport()->installEventFilter(this);
}

QAction* TInsertCommands::Action(const char* name, const QString& text, const char* iconName,
                                 void (TInsertCommands::*slot)()) {
    // The editor owns each action, while this object receives its trigger. A name the icon theme
    // lacks leaves the action without an icon.
    auto* a = new QAction(QIcon::fromTheme(QLatin1String(iconName)), text, &m_editor);
    a->setObjectName(QLatin1String(name));
    connect(a, &QAction::triggered, this, slot);
    return a;
}

void TInsertCommands::AddContextEntries(QMenu& menu, const QPoint&) {
    QAction* a = menu.addAction(QStringLiteral("Properties"), this,
                                &TInsertCommands::actObjectPropertiesExecute);
    a->setObjectName(QStringLiteral("mnuProperties"));
}

void TInsertCommands::actInsertFileExecute() {
    const QString fileName = TMessages::openFile(
        &m_editor, QStringLiteral("Insert File"),
        QStringList{QStringLiteral("Quillon documents (*.qdf)"),
                    QStringLiteral("Rich text documents (*.rtf)"), QStringLiteral("All files (*)")}
            .join(QStringLiteral(";;")));
    if (!fileName.isEmpty())
        InsertFile(fileName);
    // Focus goes back to the view even after a cancelled dialog or a failed insert.
    m_editor.rve()->setFocus();
}

bool TInsertCommands::InsertFile(const QString& fileName) {
    const QByteArray rtf = readFile(fileName);
    TDocument scratch;
    // The file is parsed into a throwaway document first, so a file that fails to load leaves the
    // edited document untouched.
    if (rtf.isEmpty() || !scratch.LoadRtf(rtf, nullptr, true)) {
        TMessages::error(&m_editor, QStringLiteral("The file %1 is not a document that can be "
                                                   "inserted.")
                                        .arg(QDir::toNativeSeparators(fileName)));
        return false;
    }
    // The fragment carries the pictures' names only: their images and file data come along.
    QTextDocument* from = scratch.TextDocument();
    QTextDocument* to = m_editor.Document().TextDocument();
    // Every fragment of the scratch document is visited, but only image fragments carry resource
    // names to copy.
    for (QTextBlock b = from->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QString name = f.toImageFormat().name();
            for (const QUrl& url : {QUrl(name), PictureDataName(name)}) {
                const QVariant res = from->resource(QTextDocument::ImageResource, url);
                // A resource the scratch document lacks is skipped, and the insert goes on without
                // it.
                if (res.isValid())
                    to->addResource(QTextDocument::ImageResource, url, res);
            }
        }
    QTextCursor cursor = m_editor.rve()->textCursor();
    cursor.beginEditBlock();
    // The resources are copied before this point, so the image names in the fragment already
    // resolve when it lands in the document.
    cursor.insertFragment(QTextDocumentFragment(from));
    cursor.endEditBlock();
    // The cursor has moved past the inserted content, and setting it back on the view puts the
    // caret there.
    m_editor.rve()->setTextCursor(cursor);
    return true;
}

void TInsertCommands::actInsertPictureExecute() {
    const QString fileName = TMessages::openFile(
        &m_editor, QStringLiteral("Insert Picture"),
        QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.gif);;All files (*)"));
    if (!fileName.isEmpty())
        InsertPicture(fileName);
    m_editor.rve()->setFocus();
}

bool TInsertCommands::InsertPicture(const QString& fileName) {
    const QByteArray data = readFile(fileName);
    // The format is detected from the bytes, so the file's extension plays no part; empty data
    // from an unreadable file also gives a null image.
    const QImage image = QImage::fromData(data);
    if (image.isNull()) {
        TMessages::error(&m_editor, QStringLiteral("The file %1 is not a picture.")
                                        .arg(QDir::toNativeSeparators(fileName)));
        return false;
    }
    QTextImageFormat format;
    format.setName(addPicture(m_editor.Document().TextDocument(), image, data));
    // The stored image keeps its full resolution; only the width and height set on the format
    // shrink it.
    const QSizeF size = fitted(image.size(), textWidth(m_editor.Document()));
    format.setWidth(size.width());
    format.setHeight(size.height());
    QTextCursor cursor = m_editor.rve()->textCursor();
    cursor.beginEditBlock();
    cursor.insertImage(format);
    cursor.endEditBlock();
    m_editor.rve()->setTextCursor(cursor);
    return true;
}

void TInsertCommands::actInsertSymbolExecute() {
    TfrmSymbol dialog(&m_editor);
    dialog.SetFontFamily(m_editor.rve()->currentCharFormat().font().family());
    // A null symbol means nothing was picked, and it is treated like a cancel.
    if (dialog.exec() == QDialog::Accepted && !dialog.Symbol().isNull())
        InsertSymbol(dialog.Symbol(), dialog.FontFamily());
    m_editor.rve()->setFocus();
}

void TInsertCommands::InsertSymbol(QChar symbol, const QString& family) {
    QTextCursor cursor = m_editor.rve()->textCursor();
    QTextCharFormat format = m_editor.rve()->currentCharFormat();
    // An empty family keeps the caret's font; any other family replaces the font families only for
    // the inserted character.
    if (!family.isEmpty())
        format.setFontFamilies({family});
    cursor.beginEditBlock();
    // insertText replaces any selection with the symbol.
    cursor.insertText(QString(symbol), format);
    cursor.endEditBlock();
    m_editor.rve()->setTextCursor(cursor);
}

void TInsertCommands::actInsertHLineExecute() {
    InsertHorizontalLine();
    m_editor.rve()->setFocus();
}

void TInsertCommands::InsertHorizontalLine() {
    QTextCursor cursor = m_editor.rve()->textCursor();
    // New paragraphs are made from the caret paragraph's format with the rule width, rule colour
    // and tag cleared, so they do not inherit a line when the caret already sits in one.
    QTextBlockFormat normal = cursor.blockFormat();
    normal.clearProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
    normal.clearProperty(ItemProps::RulerColor);
    normal.clearProperty(ItemProps::Tag);
    QTextBlockFormat rule = normal;
    rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                     QTextLength(QTextLength::PercentageLength, 100));
    cursor.beginEditBlock();
    // Removing the selection inside the same edit block lets a single undo bring it back.
    cursor.removeSelectedText();
    // The line is a paragraph of its own: text before the caret stays above it, text after
    // goes below it, where the caret goes too.
    if (!cursor.atBlockStart())
        cursor.insertBlock(normal);
    // Example: with the caret between "ab" and "cd", the first insertBlock leaves "ab" above and
    // the second adds an empty paragraph before "cd"; the empty one gets the rule. At a paragraph
    // start only this block is added, above the existing text.
    cursor.insertBlock(normal);
    cursor.movePosition(QTextCursor::PreviousBlock);
    cursor.setBlockFormat(rule);
    cursor.movePosition(QTextCursor::NextBlock);
    cursor.endEditBlock();
    m_editor.rve()->setTextCursor(cursor);
}

bool TInsertCommands::IsSafeAddress(const QString& address) {
    // Surrounding whitespace is ignored here, and each caller that builds a URL trims it again.
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return false;
    // Typed addresses may hold spaces and the like; they are encoded, not refused.
    const QUrl url(trimmed, QUrl::TolerantMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    // The scheme is compared in lower case, so "HTTP" is accepted. Web addresses need a host, so
    // "http:" alone is refused.
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    // mailto and file addresses need a path, so "mailto:" alone is refused. Any other scheme, or
    // no scheme, falls through to false.
    if (scheme == QLatin1String("mailto") || scheme == QLatin1String("file"))
        return !url.path().isEmpty();
    return false;
}

void TInsertCommands::SetUrlOpener(std::function<void(const QUrl&)> opener) {
    // Replaces the opener for every instance from this point on.
    urlOpener() = std::move(opener);
}

void TInsertCommands::actInsertHyperlinkExecute() {
    TfrmHyperlink dialog(&m_editor);
    const QTextCursor cursor = m_editor.rve()->textCursor();
    const QTextCharFormat at = cursor.charFormat();
    dialog.SetText(cursor.selectedText());
    // When the caret is inside a link, its address fills the dialog so the link can be edited.
    if (at.isAnchor())
        dialog.SetAddress(at.anchorHref());
    // A refused address reopens the dialog with what was typed, so it can be corrected.
    while (dialog.exec() == QDialog::Accepted) {
        if (InsertHyperlink(dialog.Text(), dialog.Address()))
            break;
    }
    m_editor.rve()->setFocus();
}

bool TInsertCommands::InsertHyperlink(const QString& text, const QString& address) {
    if (!IsSafeAddress(address)) {
        TMessages::error(&m_editor,
                         QStringLiteral("\"%1\" cannot be used as a link address. Use an address "
                                        "beginning with http://, https://, mailto: or file:.")
                             .arg(address.trimmed()));
        return false;
    }
    // The stored href is the fully encoded form, so a typed space becomes %20. The check and the
    // encoding both parse the trimmed text in tolerant mode.
    const QString href = QUrl(address.trimmed(), QUrl::TolerantMode).toString(QUrl::FullyEncoded);
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(href);
    link.setForeground(QColor(0, 0, 255));
    link.setFontUnderline(true);

    TDocumentView* view = m_editor.rve();
    QTextCursor cursor = view->textCursor();
    // The format from before the edit decides what the text typed afterwards looks like.
    const QTextCharFormat before = cursor.charFormat();
    cursor.beginEditBlock();
    // A selection is linked in place when the dialog text is empty or equals it. Otherwise the
    // text, or the href when the text is empty, replaces the selection, using the caret's format
    // plus the link attributes.
    if (cursor.hasSelection() && (text.isEmpty() || text == cursor.selectedText())) {
        cursor.mergeCharFormat(link);
    } else {
        QTextCharFormat format = view->currentCharFormat();
        format.merge(link);
        cursor.insertText(text.isEmpty() ? href : text, format);
    }
    cursor.endEditBlock();
    cursor.clearSelection();
    view->setTextCursor(cursor);
    // What is typed after the link is ordinary text again.
    QTextCharFormat plain;
    plain.setAnchor(false);
    plain.setAnchorHref(QString());
    // Leaving a link drops the underline and the blue; text that was not a link keeps its own
    // underline and colour.
    plain.setFontUnderline(before.isAnchor() ? false : before.fontUnderline());
    plain.setForeground(before.isAnchor() ? QBrush() : before.foreground());
    // Merging into the view's current format affects only the text typed next, not the link just
    // made.
    view->mergeCurrentCharFormat(plain);
    return true;
}

bool TInsertCommands::eventFilter(QObject* watched, QEvent* event) {
    // The event is never consumed: it always goes on to the base class, so the click is still
    // handled normally.
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ControlModifier))
            // The click has moved the caret by the time the event is done.
            QTimer::singleShot(0, this, &TInsertCommands::OpenLinkAtCaret);
    }
    return QObject::eventFilter(watched, event);
}

void TInsertCommands::OpenLinkAtCaret() {
    const QTextCursor caret = m_editor.rve()->textCursor();
    QTextCursor c(caret.document());
    QString href;
    // The caret may sit just after the link's last character, so the character before the caret is
    // tried as well.
    for (int pos : {caret.position(), caret.position() - 1}) {
        if (pos < 0)
            continue;
        c.setPosition(pos);
        if (!c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor))
            continue;
        const QTextCharFormat f = c.charFormat();
        if (f.isAnchor() && !f.anchorHref().isEmpty()) {
            href = f.anchorHref();
            break;
        }
    }
    if (href.isEmpty())
        return;
    // Documents come from outside too: a link that would run something is not followed.
    if (!IsSafeAddress(href)) {
        TMessages::error(&m_editor, QStringLiteral("The link \"%1\" cannot be opened.").arg(href));
        return;
    }
    // The text is trimmed and parsed in tolerant mode as in IsSafeAddress, so the address opened
    // is the one that was checked.
    urlOpener()(QUrl(href.trimmed(), QUrl::TolerantMode));
}

void TInsertCommands::actObjectPropertiesExecute() {
    TDocumentView* view = m_editor.rve();
    const QTextCursor caret = view->textCursor();
    QTextDocument* doc = m_editor.Document().TextDocument();
    auto* dialog = m_editor.findChild<TfrmProp*>(QStringLiteral("frmProp"));
    if (!dialog)
        dialog = new TfrmProp(&m_editor); // made once, kept with the window

    const QTextCursor picture = pictureAt(caret);
    QTextTable* table = caret.currentTable();
    const bool isLine =
        caret.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
    QTextCursor item = caret;
    QTextFormat format;
    // Order of precedence: picture, horizontal line, table, text. A picture inside a table cell is
    // therefore edited as a picture.
    if (!picture.isNull()) {
        item = picture;
        format = picture.charFormat();
        dialog->SetKind(TfrmProp::Kind::Picture);
        const QString name = format.toImageFormat().name();
        const QVariant res = doc->resource(QTextDocument::ImageResource, QUrl(name));
        // The resource may be held as a pixmap or as an image; either way the dialog gets a
        // QImage.
        dialog->SetPicture(res.typeId() == QMetaType::QPixmap ? res.value<QPixmap>().toImage()
                                                              : res.value<QImage>());
        dialog->SetMiddleAligned(format.toCharFormat().verticalAlignment() ==
                                 QTextCharFormat::AlignMiddle);
    } else if (isLine) {
        format = caret.blockFormat();
        dialog->SetKind(TfrmProp::Kind::HorizontalLine);
        const QTextLength width =
            format.lengthProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
        // A percentage width is rounded and kept within 1–100, so 37.6 shows as 38; any other
        // length type shows as 100.
        dialog->SetLineWidth(width.type() == QTextLength::PercentageLength
                                 ? qBound(1, qRound(width.rawValue()), 100)
                                 : 100);
        dialog->SetLineColor(TfrmProp::FromColor(format.colorProperty(ItemProps::RulerColor)));
    } else if (table) {
        format = table->format();
        dialog->SetKind(TfrmProp::Kind::Table);
    } else {
        // With no selection, the run of one format at the caret becomes the item, and its text is
        // what the dialog shows.
        item = textAt(caret);
        format = item.charFormat();
        dialog->SetKind(TfrmProp::Kind::Text);
        // selectedText marks paragraph ends with separators, which are shown as newlines.
        dialog->SetText(item.selectedText().replace(QChar::ParagraphSeparator, u'\n'));
    }
    dialog->SetItemName(format.stringProperty(ItemProps::Name));
    dialog->SetTag(format.stringProperty(ItemProps::Tag));
    // Cancelling changes nothing and opens no edit block.
    if (dialog->exec() != QDialog::Accepted) {
        view->setFocus();
        return;
    }

    // An empty value removes the property instead of storing an empty string.
    auto setText = [](QTextFormat& f, int property, const QString& value) {
        if (value.isEmpty())
            f.clearProperty(property);
        else
            f.setProperty(property, value);
    };
    // All writes go through one edit block on the item's cursor, so the whole change is one undo
    // step.
    item.beginEditBlock();
    switch (dialog->ItemKind()) {
    case TfrmProp::Kind::Picture: {
        QTextImageFormat f = format.toImageFormat();
        // Non-empty picture data means a new picture was chosen; it is stored and fitted like an
        // inserted one. Otherwise the picture keeps its earlier size.
        if (!dialog->PictureData().isEmpty()) {
            const QImage image = dialog->Picture();
            f.setName(addPicture(doc, image, dialog->PictureData()));
            const QSizeF size = fitted(image.size(), textWidth(m_editor.Document()));
            f.setWidth(size.width());
            f.setHeight(size.height());
        }
        // Only middle or baseline is written, so any other vertical alignment the picture had
        // becomes baseline.
        f.setVerticalAlignment(dialog->MiddleAligned() ? QTextCharFormat::AlignMiddle
                                                       : QTextCharFormat::AlignBaseline);
        setText(f, ItemProps::Name, dialog->ItemName());
        setText(f, ItemProps::Tag, dialog->Tag());
        item.setCharFormat(f);
        break;
    }
    case TfrmProp::Kind::HorizontalLine: {
        QTextBlockFormat f = format.toBlockFormat();
        f.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                      QTextLength(QTextLength::PercentageLength, dialog->LineWidth()));
        // An invalid colour from the dialog removes the ruler colour property.
        const QColor color = TfrmProp::ColorOf(dialog->LineColour());
        if (color.isValid())
            f.setProperty(ItemProps::RulerColor, color);
        else
            f.clearProperty(ItemProps::RulerColor);
        // A line has no name to write; only the tag is set.
        setText(f, ItemProps::Tag, dialog->Tag());
        item.setBlockFormat(f);
        break;
    }
    case TfrmProp::Kind::Table: {
        QTextTableFormat f = format.toTableFormat();
        setText(f, ItemProps::Name, dialog->ItemName());
        setText(f, ItemProps::Tag, dialog->Tag());
        table->setFormat(f);
        break;
    }
    case TfrmProp::Kind::Text: {
        // Each run keeps its own formatting; only the tag changes.
        const int start = item.selectionStart();
        const int end = item.selectionEnd();
        QTextCursor run(doc);
        // Each fragment that overlaps the range is clipped to it. Example: a range of 12–18 over
        // fragments 10–15 and 15–20 retags 12–15 and 15–18.
        for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() <= end; b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment frag = it.fragment();
                const int from = qMax(start, frag.position());
                const int to = qMin(end, frag.position() + frag.length());
                if (from >= to)
                    continue;
                QTextCharFormat f = frag.charFormat();
                setText(f, ItemProps::Tag, dialog->Tag());
                run.setPosition(from);
                run.setPosition(to, QTextCursor::KeepAnchor);
                // Each clipped piece gets its own format with only the tag changed, which keeps
                // the fonts and colours that a single setCharFormat over the whole range would
                // overwrite.
                run.setCharFormat(f);
            }
        break;
    }
    }
    item.endEditBlock();
    view->setFocus();
}
