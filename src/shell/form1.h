#pragma once
// Form1: the main window. It owns every control under its tabled name and wires them to the
// three models, the table's, the protractor's and the diamond readout's; each handler passes
// values between them.
// Its code is split by concern: form1.cpp (building and loading), form1_keys.cpp,
// form1_editor.cpp, form1_protractor.cpp, form1_transfer.cpp (designs passed between players),
// form1_readout.cpp (the diamond readout) and form1_training.cpp (the training window, F7).
#include "base/clipboard.h"
#include "base/dialogs.h"
#include "base/numberbox.h"
#include "base/programinfo.h"
#include "editor/designlist.h"
#include "editor/readoutmodel.h"
#include "editor/tablemodel.h"
#include "editor/tablewidgets.h"
#include "protractor/protractormodel.h"
#include "protractor/protractorwidgets.h"
#include "shell/help.h"
#include "store/designlibrary.h"
#include "training/trainingwindow.h"

#include <QLocale>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QFrame;
class QKeyEvent;
class QPrinter;

namespace karomat {

class ClickLabel;

struct Services {
    ProgramInfo program;
    QString designPath;       // "" for the file beside the program
    Dialogs *dialogs = nullptr;
    Clipboard *clipboard = nullptr;
    DialogRunner runDialog;
    QLocale locale;           // the number format of the design file
    QString settingsFile;     // "" for the user's settings file (the table correction)
    int32_t programChecksum = -1;
    // Where the player guide is looked for besides the program's own folder tree.
    QStringList guideFolders = defaultGuideFolders();
    // Where to save a picture ("" when the user cancels), and whether the design's name and
    // description go under the table.
    struct PictureChoice {
        QString path;
        bool caption = false;
        PictureChoice(QString chosen = QString(), bool withCaption = false) : path(std::move(chosen)), caption(withCaption) {}
    };
    // Asks where to save a picture, suggesting a file name.
    std::function<PictureChoice(const QString &suggested)> askImagePath;
    // The print dialog's answer: printed or cancelled, and how many designs a page.
    struct PrintChoice {
        bool accepted = false;
        int perPage = 1;
        PrintChoice(bool printed = false, int designsAPage = 1) : accepted(printed), perPage(designsAPage) {}
    };
    // Lets the user set up the printer (or a PDF file) and the designs a page.
    std::function<PrintChoice(QPrinter &)> askPrinter;

    // ---- the diamond readout's questions
    // Asks for a number; nullopt when the user cancels. Unset, askDecimal asks through runDialog.
    using NumberQuestion = karomat::NumberQuestion;
    std::function<std::optional<double>(const NumberQuestion &)> askNumber;

    // ---- the training window
    QString trainingPath; // the practice log; "" for the user's own (defaultPracticeLogPath)
    // Lets tests answer the training window's questions and messages before it is made.
    std::function<void(TrainingSeams &)> adjustTraining;
};

class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(const Services &services, QWidget *parent = nullptr);
    ~Form1() override;

    // ---- controls
    QFrame *Picture1 = nullptr;
    TableCanvas *table = nullptr; // Picture1's drawing area
    QGroupBox *frmDesign = nullptr, *frmWinkel = nullptr;
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr, *Frame4 = nullptr;
    ClickLabel *lblVersion = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr;
    QPushButton *cmdEnde = nullptr, *cmdNewDesign = nullptr, *cmdReadDesigns = nullptr,
                *cmdClearDes = nullptr, *cmdSpiegelH = nullptr, *cmdSpiegelV = nullptr,
                *Command1 = nullptr, *cmdSaveDesign = nullptr, *cmdWMessen = nullptr;
    std::array<QPushButton *, 4> cmdSetBWinkel{};
    QComboBox *cmbBandenAnz = nullptr;
    std::array<QRadioButton *, 5> optNeueBahn{};
    DesignList *lstDesign = nullptr;
    QPlainTextEdit *txtDesignInfo = nullptr;
    QFrame *Picture2 = nullptr;
    ProtractorCanvas *protractor = nullptr; // Picture2's drawing area
    std::array<Marker *, 4> Handle{};
    std::array<QLineEdit *, 3> Text1{};     // elements 1 and 2
    std::array<QScrollBar *, 3> HScroll1{}; // elements 1 and 2
    ClickLabel *imgHilfe = nullptr;
    QLabel *Picture3 = nullptr;
    QLineEdit *txtDeltaWRot = nullptr, *txtDeltaWBlau = nullptr;
    Marker *shpAnschlag = nullptr;
    std::array<PieceWidget *, PieceCount> picBall{};

    // ---- what the window shows, for those who look on
    TableModel &tableModel() { return m_table; }
    const TableModel &tableModel() const { return m_table; }
    const ProtractorModel &protractorModel() const { return m_protractor; }
    const QString &designName() const { return DesignName; }
    const QString &designInfo() const { return DesignInfo; }
    const QString &iniPath() const { return m_designs.path(); }
    const QString &versionCaption() const { return VersionCaption; }
    QPointF lastPoint() const { return {LastX, LastY}; }
    Services &services() { return m_services; }

    // ---- routines
    void ResetTable(int mode);
    void MakePiecesRound();
    void Draw();
    double Atan(double x, double y) const { return m_protractor.Atan(x, y); }
    void ShowOverlayAt(int x, int y);
    void ShowHelp();
    // Lists the chosen cushion count's names: those a write just handed back, when it wrote
    // that count's file, else read from the file.
    void ListDesigns(const modIniFile::NamesAfterWrite *written = nullptr);
    void LoadDesign();
    QString BuildDesignRecord(int count) const;
    // What Picture2 shows: its persistent image, with the handle markers while it is off.
    QImage protractorSurface() const;

    // ---- handlers (window and keys)
    void Form_Load();
    bool Form_KeyPress(QChar c); // true when the window is closed
    void Form_KeyUp(int key);
    void lblVersion_MouseDown();
    void lblVersion_MouseUp();
    // ---- handlers (editor)
    void cmdNewDesign_Click();
    void cmbBandenAnz_Click();
    void Picture1_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);
    void Picture1_Click();
    void cmdReadDesigns_Click();
    void lstDesign_Click();
    void lstDesign_DblClick();
    void lstDesign_MouseDown(Qt::MouseButton button);
    void txtDesignInfo_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void cmdSaveDesign_Click();
    void cmdSpiegelH_Click();
    void cmdSpiegelV_Click();
    void Command1_Click();
    void cmdClearDes_Click();
    // ---- handlers (protractor)
    void HScroll1_Change(int index);
    void Text1_Change(int index);
    void Text1_KeyDown(int index, int keyCode, int shift);
    void Picture2_MouseDown(Qt::MouseButton button, float x, float y);
    void Picture2_MouseMove(Qt::MouseButtons buttons, float x, float y);
    void Picture2_MouseUp();
    void cmdSetBWinkel_Click(int index);
    void cmdWMessen_Click();
    void Picture1_MouseMove(float x, float y);
    void Picture1_MouseDownMeasuring(Qt::MouseButton button); // a press without modifier keys
    // ---- passing designs on (Ctrl+C, Ctrl+V, a dropped design file, Ctrl+E)
    void CopyDesign();
    void PasteDesigns();
    void MergeDesigns(const QString &text, const QString &source);
    void ExportTable();
    void PrintDesigns();

    // Sets a text box only when the text really changes, so its change handler runs once.
    static void setText(QLineEdit *box, const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildWindow();
    void buildDesignFrame();
    void buildProtractorFrame();
    void buildTable();
    void wireEditor();
    void wireProtractor();
    void wireTransfer();
    void setReadingOrder();
    void setPicture2Place(int leftTwips, int topTwips);
    bool descriptionBoxEvent(QEvent *event);
    // Whether a Ctrl key the focused control would take for itself belongs to the window.
    bool windowTakesShortcut(const QKeyEvent &key) const;

    // ---- program-wide values (one window per program)
    QString DesignName;
    QString DesignInfo;
    // The stored design the table shows, for the picture's caption; "" when it shows none (the
    // list's selection may have moved on since).
    QString m_shownDesign;
    int32_t ProgramChecksum = 0;
    QString VersionCaption;
    float LastX = 0, LastY = 0;

    DesignLibrary m_designs; // the design file (IniPath) and what is done with it
    TableModel m_table;
    ProtractorModel m_protractor;
    Services m_services;
    int m_picture2LeftTwips = 0, m_picture2TopTwips = 0;
    bool m_tableButtonDown = false;
    bool m_cushionTextFinishing = false; // the cushion-count box ends a typed text

    // ---- the diamond readout over the table (form1_readout.cpp)
public:
    // F6 shows and hides the readout, Ctrl+F6 asks for the table correction, Shift+F6 for a
    // wanted arrival, and shows or hides the aim line.
    void Readout_KeyDown(Qt::KeyboardModifiers modifiers);
    void AskCorrection();
    void ToggleAim();
    const ReadoutModel &readoutModel() const { return m_readout; }

private:
    std::optional<double> askNumber(const Services::NumberQuestion &question);
    QString settingsFile() const; // where the correction is kept
    ReadoutModel m_readout;

    // ---- the training window (form1_training.cpp)
public:
    // F7: opens the practice log the first time, then shows the training window beside this one
    // and brings it to the front. A log that cannot be opened is said once a press; the rest of
    // the window works on.
    void OpenTraining();
    TrainingWindow *trainingWindow() const { return m_training; }
    const PracticeLog *practiceLog() const { return m_practiceLog.get(); }
    // What the training window is told of this one: the designs listed, and one shown on the
    // table as a double-click on the list shows it.
    ListedDesigns listedDesigns() const;
    bool showListedDesign(const QString &section, const QString &name);
    // The stored records of the designs, "" where the design file holds none; the file is read once.
    QStringList storedRecords(const QList<SeriesItem> &designs) const;
    // Ctrl+P in the training window: the series' sheets with tally grids and its progress page,
    // to the printer or the PDF file the print dialog names.
    void PrintSeries(qint64 seriesId);

private:
    std::unique_ptr<PracticeLog> m_practiceLog;
    TrainingWindow *m_training = nullptr;
};

} // namespace karomat
