#pragma once

#include "measurement/Measurer.h"
#include "measurement/OscPlot.h"
#include "measurement/Recorder.h"
#include "platform/ui/WindowSupport.h"

#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

class QPrinter;

class QAbstractAxis;
class QButtonGroup;
class QChart;
class QChartView;
class QCheckBox;
class QDateTimeAxis;
class QLabel;
class QLineSeries;
class QScatterSeries;
class QPushButton;
class QSlider;
class QSpinBox;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QValueAxis;
class TWindowContext;
class TWizardDlg;

// The recorder's controls: the file, recording on and off, the automatic start and stop, loading
// and exporting a file.
class TSerializerPanel : public QWidget {
    Q_OBJECT
public:
    explicit TSerializerPanel(QWidget* parent = nullptr);
    void UpdateLanguage();
    void ShowFile(const QString& Name);
    // The blinking "REC" while recording.
    void SetRecording(bool On);

    QToolButton *LoadBtn = nullptr, *SelectFileBtn = nullptr, *SaveBtn = nullptr, *ExportBtn = nullptr;
    QCheckBox *AutoStartCheck = nullptr, *AutoStopCheck = nullptr;
    QSpinBox* StartBoxes[3] = {};
    QSpinBox* StopBoxes[3] = {};
    QLabel *RecLabel = nullptr, *FileLabel = nullptr;
    QWidget* AutoBox = nullptr;

private:
    QLabel* FUnits[6] = {};
    QTimer FBlink;
    QString FFile;
};

// The chart with its time scales, vertical ranges, display offsets and channel list.
class TOscPanel : public QWidget {
    Q_OBJECT
public:
    TOscPanel(TOscDm& Osc, QWidget* parent = nullptr);
    void UpdateLanguage();
    // New curves and channel rows for the experiment's profiles; RangeNames by profile.
    void Rebuild(const QStringList& RangeNames);
    // A full block of the store: its sweeps become points. Redraw false defers the drawing (a
    // file being loaded block by block).
    void PlotBlock(const TSample* Samples, int Count, bool Redraw = true);
    void Redraw();
    // The time axis spans the points held (a loaded file), with a small margin.
    void FitToData();
    // The span the time axis shows, in its units (ms).
    std::pair<double, double> AxisSpan() const;
    void ChooseTimeScale(int Id);
    void ChooseRange(int Index);
    // The user's own choice of a vertical range: from then on the samples no longer set it.
    void UserChoosesRange(int Index);
    bool RangeChosenByUser() const { return FRangeChosen; }
    int RangeIndex() const { return FRange; }
    int TimeScale() const { return FScale; }
    double Range() const;
    void SetLoaded(bool Loaded);
    void SetOffsetPosition(int Position);
    // The points held for a curve, exact; the chart draws a decimated copy.
    const std::vector<QPointF>& Points(int Curve) const { return FPoints[size_t(Curve)]; }
    QLineSeries* Curve(int Index) const { return FCurves[size_t(Index)]; }
    // The points of a curve whose samples the device did not answer, and the marks drawn on them.
    const std::vector<QPointF>& MissingPoints(int Curve) const { return FMissing[size_t(Curve)]; }
    QScatterSeries* Marks(int Index) const { return FMarks[size_t(Index)]; }

    std::function<void(int WindowMs)> OnWindowChange;
    std::function<bool()> IsRunning;

    QChart* Chart = nullptr;
    QChartView* View = nullptr;
    QButtonGroup *ScaleButtons = nullptr, *RangeButtons = nullptr;
    QTreeWidget* ChannelList = nullptr;
    QSlider* OffsetBar = nullptr;
    QPushButton *AllBtn = nullptr, *CurrBtn = nullptr, *PrintBtn = nullptr, *CaptionBtn = nullptr;
    // On a loaded file: the time under the mouse and each curve's value there.
    QLabel* CursorLabel = nullptr;
    // The cursor's text for a chart position (axis units).
    QString CursorText(double X) const;

private:
    void SetAxisRange();
    void OffsetChanged(int Position);
    void ChannelSelected();
    bool eventFilter(QObject* Watched, QEvent* Event) override;

    TOscDm& FOsc;
    std::vector<QLineSeries*> FCurves;
    std::vector<QScatterSeries*> FMarks;
    std::vector<std::vector<QPointF>> FPoints;
    std::vector<std::vector<QPointF>> FMissing;
    std::vector<TCurveDecimator> FDecimators;
    QValueAxis* FMsAxis = nullptr;
    QDateTimeAxis* FTimeAxis = nullptr;
    QValueAxis* FYAxis = nullptr;
    QLabel *FScaleLabel = nullptr, *FRangeLabel = nullptr, *FOffsetLabel = nullptr;
    int FScale = 0;
    int FRange = 0;
    // Until the user picks a range, the samples widen it so that the curves are in view.
    bool FRangeChosen = false;
    bool FLoaded = false;
    bool FHasSamples = false;
    bool FUpdatingOffset = false;
    bool FSettingRange = false;
    double FLastTime = 0;
};

// The oscilloscope: set up an experiment, measure, watch, record, and replay a recorded file.
class TOscMainDlg : public QDialog {
    Q_OBJECT
public:
    // The experiment's set-up lives in Osc, which outlives the window, so that it is there again when
    // the window opens next; without one the window keeps its own.
    TOscMainDlg(TWindowContext& Dm, TOscDm& Osc, QWidget* parent = nullptr);
    TOscMainDlg(TWindowContext& Dm, QWidget* parent = nullptr);
    ~TOscMainDlg() override;
    void Execute() { ExecModal(*this); }
    Q_INVOKABLE void UpdateLanguage();

    void WizardClick();
    void StartClick();
    void StopClick();
    void SaveToggled(bool On);
    void LoadToggled(bool On);
    // Loads a file without the file dialog; false with the message shown.
    bool LoadFile(const QString& Name);
    void ExportClick();
    void PrintClick();
    // Draws the chart on the printer's first page, as large as the page allows; false when the
    // printer (or its output file) cannot be opened.
    bool PrintTo(QPrinter& printer);
    void CaptionClick();
    void SelectFileClick();

    TOscDm& Osc() { return FOsc; }
    TMeasurer& Measurer() { return *FMeasurer; }
    TRecorder& Recorder() { return FRecorder; }
    bool Loaded() const { return FLoaded; }

    // Messages go here when set (tests), else to a message box.
    std::function<void(const QString& Text)> OnMessage;

    // Under the pages: which channels missed samples of the current run.
    QLabel* StatusLabel = nullptr;
    QToolBar* Tools = nullptr;
    QAction *WizardBtn = nullptr, *StartBtn = nullptr, *StopBtn = nullptr;
    TSerializerPanel* Serializer = nullptr;
    TOscPanel* Panel = nullptr;
    TWizardDlg* Wizard = nullptr;

public Q_SLOTS:
    // Esc while measuring stops the measuring and leaves the window open, as the close box does.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    TOscMainDlg(TWindowContext& Dm, TOscDm* Osc, QWidget* parent);
    void UpdateActions();
    void RebuildPanels();
    void BlockFull(TDataStore& Store);
    void CheckTimerTick();
    void SetRecording(bool On);
    void Message(const QString& Text);
    void SyncAutoControls(bool ToDm);
    void ShowSilence();
    // Ends a loaded file's view: the experiment's set-up comes back.
    void Unload();

    TWindowContext& FDm;
    std::unique_ptr<TOscDm> FOwnOsc;
    TOscDm& FOsc;
    // The experiment's set-up while a file is shown in its place.
    std::optional<TOscDm> FSavedSetup;
    std::unique_ptr<TMeasurer> FMeasurer;
    TRecorder FRecorder;
    QTimer FCheckTimer;
    QString FLoadedFile;
    bool FExperimentSet = false;
    bool FLoaded = false;
    bool FFeeding = false;
};
