#pragma once

#include <QByteArray>
#include <QDialog>
#include <QImage>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

// "Properties" of the item at the editor's caret: its name and tag, and on the tab of its
// kind what else it has (the text; a picture and its vertical alignment; a horizontal line's
// width and colour). A table shows no tab. The dialog only holds the values; the caller
// reads them back after OK and writes them to the item.
class TfrmProp : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Text, Picture, Table, HorizontalLine };
    enum class LineColor { AsText, Red, Green, Blue };

    explicit TfrmProp(QWidget* parent = nullptr);

    // Hides every tab but the one of `kind`; text and lines have no name.
    void SetKind(Kind kind);
    Kind ItemKind() const { return m_kind; }

    void SetItemName(const QString& name);
    QString ItemName() const;
    void SetTag(const QString& tag);
    QString Tag() const;

    void SetText(const QString& text);

    // The picture shown; Change... replaces it (and its file data) with one from a file.
    void SetPicture(const QImage& image);
    QImage Picture() const { return m_image; }
    // The file data of a picture chosen with Change... (empty while it is unchanged).
    QByteArray PictureData() const { return m_pictureData; }
    void SetMiddleAligned(bool middle);
    bool MiddleAligned() const;

    // Line width in per cent of the line's length.
    void SetLineWidth(int percent);
    int LineWidth() const;
    void SetLineColor(LineColor color);
    LineColor LineColour() const;
    static QColor ColorOf(LineColor color);
    static LineColor FromColor(const QColor& color);

public slots:
    void btnChangeClick();

private:
    void ShowPicture();

    Kind m_kind = Kind::Text;
    QImage m_image;
    QByteArray m_pictureData;
    QLineEdit* m_edtName;
    QLineEdit* m_edtTag;
    QTabWidget* m_pc;
    QWidget* m_pages[3]; // Text, Picture, Break; only the item's own is on the tab bar
    const QString m_pageTitles[3] = {QStringLiteral("Text"), QStringLiteral("Picture"),
                                     QStringLiteral("Break")};
    QPlainTextEdit* m_memText;
    QLabel* m_imgPicture;
    QPushButton* m_btnChange;
    QComboBox* m_cmbVAlign;
    QSpinBox* m_edtWidth;
    QComboBox* m_cmbColor;
};
