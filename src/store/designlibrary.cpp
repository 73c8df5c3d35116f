#include "store/designlibrary.h"

#include "store/designrecord.h"
#include "store/listorder.h"

#include <QHash>
#include <QMap>

namespace karomat {

namespace {
// Section and name as the file compares them: case does not count.
QString mergeKey(const IncomingDesign &d) { return d.section.toCaseFolded() + QLatin1Char('\n') + d.name.toCaseFolded(); }

QString counted(qsizetype n, const char *one, const char *many)
{
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? one : many);
}
} // namespace

MergePlan::Choice MergePlan::decide(const Ask &takeLater, const Ask &replace) const
{
    Choice choice;
    // A name the text repeats is asked about like one the file holds: one of the two is left out.
    QList<IncomingDesign> taken = designs;
    choice.skipped = repeats.size();
    for (const Repeat &r : repeats)
        if (takeLater(QStringLiteral("Das Design „%1“ steht unter „%2“ mehrmals da.\r\n\r\n"
                                     "Das spätere (Zeile %3) statt des früheren nehmen?")
                          .arg(r.later.name, r.later.section)
                          .arg(r.later.line)))
            taken[r.earlier] = r.later;
    for (qsizetype i = 0; i < taken.size(); ++i) {
        const IncomingDesign &d = taken[i];
        if (present.value(i) && !replace(QStringLiteral("Das Design „%1“ gibt es unter „%2“ schon.\r\n\r\nErsetzen?")
                                             .arg(d.name, d.section))) {
            ++choice.skipped;
            continue;
        }
        choice.write.append({d.section, d.name, d.record});
    }
    choice.summary = counted(choice.write.size(), "Design", "Designs") + QStringLiteral(" eingefügt, ")
                     + QString::number(choice.skipped) + QStringLiteral(" übersprungen.");
    if (!refused.isEmpty())
        choice.summary += QLatin1Char(' ') + counted(refused.size(), "Design", "Designs")
                          + QStringLiteral(" nicht übernommen: ") + refused.constFirst();
    if (incoming.damaged > 0)
        choice.summary += QLatin1Char(' ') + counted(incoming.damaged, "beschädigte Zeile", "beschädigte Zeilen")
                          + QStringLiteral(" nicht übernommen.");
    return choice;
}

modIniFile::Listing DesignLibrary::names(const QString &section) const
{
    return modIniFile::ReadDesignNames(m_path, section);
}

QString DesignLibrary::record(const QString &section, const QString &name) const
{
    return modIniFile::ReadIniValue(section, name, m_path);
}

QString DesignLibrary::save(const QString &section, const QString &name, const QString &record,
                            modIniFile::NamesAfterWrite *after)
{
    return modIniFile::WriteIniValue(section, name, record, m_path, after);
}

QString DesignLibrary::remove(const QString &section, const QString &name, modIniFile::NamesAfterWrite *after)
{
    return modIniFile::DeleteIniKey(section, name, m_path, after);
}

std::optional<QString> DesignLibrary::withNewDescription(const QString &section, const QString &name,
                                                         const QString &description, QString *refusal) const
{
    const files::ReadResult file = modIniFile::ReadDesignFile(m_path);
    if (!file.ok())
        return std::nullopt;
    const auto record = redescribed(ini::readValue(file.bytes, section, name).value_or(QString()), description);
    if (record) {
        if (const QString why = recordEncodingProblem(*record, ini::detectEncoding(file.bytes)); !why.isEmpty()) {
            if (refusal)
                *refusal = why;
            return std::nullopt;
        }
    }
    return record;
}

QString DesignLibrary::copyText(const QString &section, const QString &name) const
{
    const QString stored = record(section, name);
    return stored.isEmpty() ? QString() : designText(section, name, stored);
}

QList<StoredDesign> DesignLibrary::designsFor(const QString &section, const QString &name) const
{
    QList<StoredDesign> designs;
    const files::ReadResult file = modIniFile::ReadDesignFile(m_path);
    if (!file.ok())
        return designs;
    for (const QString &count : section.isEmpty() ? CushionCounts : QStringList{section}) {
        const QStringList names =
            name.isEmpty() ? inListOrder(ini::listKeys(file.bytes, QLatin1Char('[') + count + QLatin1Char(']')))
                           : QStringList{name};
        QList<bool> overlong;
        const QList<std::optional<QString>> records = ini::readValues(file.bytes, count, names, &overlong);
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (const QString stored = records[i].value_or(QString()); !stored.isEmpty())
                designs.append({count, names[i], stored});
            else if (overlong[i])
                designs.append({count, names[i], QString(), true});
        }
    }
    return designs;
}

QStringList DesignLibrary::records(const QList<std::pair<QString, QString>> &designs) const
{
    QStringList records(designs.size());
    const files::ReadResult file = modIniFile::ReadDesignFile(m_path);
    if (!file.ok())
        return records;
    // One pass over the file a cushion count.
    QMap<QString, QList<qsizetype>> bySection;
    for (qsizetype i = 0; i < designs.size(); ++i)
        bySection[designs[i].first] << i;
    for (auto it = bySection.cbegin(); it != bySection.cend(); ++it) {
        QStringList names;
        for (qsizetype i : it.value())
            names << designs[i].second;
        const QList<std::optional<QString>> values = ini::readValues(file.bytes, it.key(), names);
        for (qsizetype k = 0; k < names.size(); ++k)
            records[it.value()[k]] = values[k].value_or(QString());
    }
    return records;
}

MergePlan DesignLibrary::planMerge(const QString &text) const
{
    MergePlan plan;
    if (text.size() > MaxDesignTextBytes) {
        plan.outcome = MergePlan::Outcome::TooLarge;
        return plan;
    }
    plan.incoming = readDesignText(text);
    if (plan.incoming.designs.isEmpty())
        return plan; // NothingValid
    const files::ReadResult file = modIniFile::ReadDesignFile(m_path);
    if (!file.ok() && file.status != files::ReadResult::Missing) {
        plan.outcome = MergePlan::Outcome::Unreadable;
        plan.error = file.error;
        return plan;
    }
    const ini::Encoding encoding = file.ok() ? ini::detectEncoding(file.bytes) : ini::Encoding::Cp1252;
    QHash<QString, qsizetype> placeOf;
    for (const IncomingDesign &d : plan.incoming.designs) {
        QString why = encodingProblem(d.name, encoding);
        if (why.isEmpty())
            why = recordEncodingProblem(d.record, encoding);
        if (!why.isEmpty()) {
            plan.refused.append(why);
            continue;
        }
        const auto earlier = placeOf.constFind(mergeKey(d));
        if (earlier != placeOf.constEnd()) {
            plan.repeats.append({*earlier, d});
            continue;
        }
        placeOf.insert(mergeKey(d), plan.designs.size());
        plan.designs.append(d);
    }
    QList<ini::Entry> entries;
    for (const IncomingDesign &d : plan.designs)
        entries.append({d.section, d.name, d.record});
    plan.present = file.ok() ? ini::containsKeys(file.bytes, entries) : QList<bool>(entries.size(), false);
    plan.outcome = MergePlan::Outcome::Ready;
    return plan;
}

QString DesignLibrary::merge(const QList<ini::Entry> &chosen, modIniFile::NamesAfterWrite *after)
{
    return chosen.isEmpty() ? QString() : modIniFile::WriteIniValues(chosen, m_path, after);
}

} // namespace karomat
