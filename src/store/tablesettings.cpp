#include "store/tablesettings.h"

#include "base/numbers.h"
#include "store/inifile.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace karomat {

namespace {
const QString SystemSection = QStringLiteral("system");
const QString CorrectionName = QStringLiteral("korrektur");
const QString CurrentName = QStringLiteral("tisch");
const QString TablesSection = QStringLiteral("tische");
// A name fits the training window's combo box and a message box's line.
constexpr int MaxTableNameLength = 40;

QString nameKey(int number) { return QStringLiteral("tisch%1").arg(number); }
QString correctionKey(int number) { return QStringLiteral("korrektur%1").arg(number); }
QString valueText(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

bool holdsControl(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return ini::isControlCharacter(c); });
}
} // namespace

int TableSettings::indexOf(const QString &name) const
{
    for (int i = 0; i < tables.size(); ++i)
        if (tables[i].name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

std::optional<double> correctionValue(const QString &text)
{
    bool ok = false;
    const double written = text.trimmed().toDouble(&ok);
    const std::optional<double> value = ok ? std::optional<double>(written) : parseDecimal(text);
    if (!value || !std::isfinite(*value) || std::abs(*value) > CorrectionLimit)
        return std::nullopt;
    return *value;
}

TableSettings readTableSettings(const QByteArray &file)
{
    const QList<std::optional<QString>> system = ini::readValues(file, SystemSection, {CorrectionName, CurrentName});
    const std::optional<double> single = system[0] ? correctionValue(*system[0]) : std::nullopt;
    const bool hasSingle = single.has_value();
    const double singleValue = single.value_or(0);

    QStringList keys;
    for (int n = 1; n <= MaxTables; ++n)
        keys << nameKey(n) << correctionKey(n);
    const QList<std::optional<QString>> values = ini::readValues(file, TablesSection, keys);
    TableSettings settings;
    for (int n = 0; n < MaxTables; ++n) {
        const std::optional<QString> &name = values[2 * n];
        if (!name)
            continue;
        TableEntry entry{name->trimmed(), 0};
        // A hand-made gap in the numbers or a name twice: the table is kept once, never lost.
        if (!tableNameRefusal(settings, entry.name, -1).isEmpty())
            continue;
        const std::optional<QString> &correction = values[2 * n + 1];
        entry.correction = correction ? correctionValue(*correction).value_or(0) : 0;
        settings.tables.append(entry);
    }
    if (settings.tables.isEmpty()) {
        // Written by a Karomat without tables, or by none yet.
        settings.tables.append({DefaultTableName, singleValue});
        return settings;
    }
    settings.current = system[1] ? std::max(0, settings.indexOf(*system[1])) : 0;
    // Every write here keeps system/korrektur equal to the current table's: when it differs, an
    // older Karomat (or the player by hand) set it since, for the table played on then.
    if (hasSingle)
        settings.tables[settings.current].correction = singleValue;
    return settings;
}

QByteArray writeTableSettings(const QByteArray &file, const TableSettings &settings)
{
    // One table under the default name reads back from system/korrektur alone: such a file stays
    // as a Karomat without tables writes it.
    const bool single = settings.tables.size() == 1 && settings.tables[0].name == DefaultTableName;
    QList<ini::Entry> entries{{SystemSection, CorrectionName, valueText(settings.currentCorrection())}};
    if (!single) {
        entries.append({SystemSection, CurrentName, settings.currentName()});
        for (int i = 0; i < settings.tables.size() && i < MaxTables; ++i) {
            entries.append({TablesSection, nameKey(i + 1), settings.tables[i].name});
            entries.append({TablesSection, correctionKey(i + 1), valueText(settings.tables[i].correction)});
        }
    }
    QByteArray bytes = ini::writeValues(file, entries);
    const auto remove = [&bytes](const QString &section, const QString &key) {
        if (std::optional<QByteArray> shorter = ini::deleteKey(bytes, section, key))
            bytes = std::move(*shorter);
    };
    if (single)
        remove(SystemSection, CurrentName);
    for (int n = single ? 1 : int(settings.tables.size()) + 1; n <= MaxTables; ++n) {
        remove(TablesSection, nameKey(n));
        remove(TablesSection, correctionKey(n));
    }
    return bytes;
}

QString tableNameRefusal(const TableSettings &settings, const QString &name, int index)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Ein Tisch braucht einen Namen.");
    if (holdsControl(trimmed))
        return QStringLiteral("Der Name eines Tischs darf keine Steuerzeichen wie Zeilenumbrüche enthalten.");
    if (trimmed.size() > MaxTableNameLength)
        return QStringLiteral("Der Name eines Tischs darf höchstens %1 Zeichen lang sein.").arg(MaxTableNameLength);
    const int taken = settings.indexOf(trimmed);
    if (taken >= 0 && taken != index)
        return QStringLiteral("Einen Tisch „%1“ gibt es schon.").arg(settings.tables[taken].name);
    return QString();
}

} // namespace karomat
