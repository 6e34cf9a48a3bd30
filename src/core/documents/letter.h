#pragma once

#include "data/orecord.h"

#include <QByteArray>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The six document types; a row's `type` is the index, and choice boxes list them in this order.
inline constexpr std::array<QLatin1String, 6> DocumentTypeNames{
    QLatin1String("General"),  QLatin1String("Letters"), QLatin1String("Reports"),
    QLatin1String("Projects"), QLatin1String("Forms"),   QLatin1String("Other")};

// The name of a stored type, empty for a value outside the table.
QString DocumentTypeName(int type);

// Owners (`clientid`): a client's id (> 0), or one of these.
namespace DocumentOwner {
inline constexpr int General = 0;
inline constexpr int ClientTemplate = -1;
inline constexpr int GeneralTemplate = -2;
} // namespace DocumentOwner

// Where a document's content comes from (`source`).
namespace DocumentSource {
inline constexpr int Editor = 0;       // body in `file`, plain text in `letter`
inline constexpr int AttachedFile = 1; // file bytes in `file`, file name in `letter`
} // namespace DocumentSource

// What a document list shows of one row: everything but the bytes.
struct TLetterRow {
    int id = 0;
    QString desc;
    int type = 0;
    QString category;
    double date = 0;
    int source = 0;
};

// One row of `letters`. Only Load fills the fields; Add and Save write their arguments.
class TLetter : public TORecord {
public:
    explicit TLetter(int clientid);

    int clientid;
    QString letter;
    double date = 0;
    QString desc;
    int type = 0;
    QString category;
    int source = 0;
    QByteArray file;
    QString tablename;

    // Appends a row; the object's id is left as it was.
    void Add(const QString& desc, const QString& category, const QByteArray& body, double date,
             int source, int type, const QString& letter);
    // Writes the row with the object's id, or appends one when there is none; id then holds the
    // row's id.
    void Save(const QString& desc, const QString& category, const QByteArray& body, double date,
              int source, int type, const QString& letter);
    // A missing row gives id 0, empty texts, zeros and an empty file; clientid is kept.
    void Load(int id);
    // Load without the bytes of `file` (left empty): what a list or the attach window needs to
    // show a row, without pulling a large attached file into memory.
    void LoadInfo(int id);
    void Delete(int id);

    // The documents of an owner (a client's id, or 0 for the general documents) of one type
    // (-1 = every type), in the order the database keeps them.
    static QList<TLetterRow> List(int owner, int type);

    // The type's category names, one per line ("\r\n"); empty when the type has no row.
    static QString GetCategories(int type);
    // Stores the type's category names, one per line, making the type's row when it has none.
    static void SetCategories(int type, const QStringList& names);
    // Stores the type's category names and, in the same transaction, gives every document and
    // template filed under oldName (compared exactly, whatever its type) newName instead.
    static void RenameCategory(int type, const QStringList& names, const QString& oldName,
                               const QString& newName);
};

// What the template selector lists of one template.
struct TTemplateRow {
    int id = 0;
    int type = 0;
    QString category;
    QString desc;
    double date = 0;
};

// One row of `letter_templates`: the same operations on the templates' table.
class TLetterTemplate : public TLetter {
public:
    explicit TLetterTemplate(int clientid);

    // The templates of a group (-1 client, -2 general; every group when showAll), of one type
    // (-1 = every type) and of one category compared exactly (none = every category), in id
    // order.
    static QList<TTemplateRow> List(int group, int type, const std::optional<QString>& category,
                                    bool showAll);
    // The group a stored template belongs to, or 0 when there is no such template.
    static int GroupOf(int id);
};
