#pragma once

#include <QDialog>

class QLabel;

// "About": the product's artwork, the maker, links to the maker's web site and to support by
// e-mail, the program's version and the data file's version, and "Close".
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    QLabel* lblVersion() const { return m_lblVersion; }
    QLabel* lblFileVersion() const { return m_lblFileVersion; }

    static QString WebAddress();
    static QString SupportAddress();

private:
    QLabel* m_lblVersion;
    QLabel* m_lblFileVersion;
};
