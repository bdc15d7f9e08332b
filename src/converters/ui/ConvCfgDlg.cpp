#include "converters/ui/ConvCfgDlg.h"

#include "bus/AccessPoint.h"
#include "localization/FileMgrLanguage.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <memory>

namespace {

const TConvCfgLanguage& Texts() {
    return ConvCfgLanguage().Texts(CurrentLanguage());
}

} // namespace

TCustomConvCfgDlg::TCustomConvCfgDlg(TConverterKind Kind, TAccessPoint* AP, QWidget* parent)
    : QDialog(parent), FKind(Kind), FAP(AP) {
    auto* grid = new QGridLayout(this);
    Label1 = new QLabel(this);
    RateBox = new QComboBox(this);
    RateBox->setEditable(false);
    for (const TConverterRate& rate : ConverterRates(Kind))
        RateBox->addItem(QString::fromLatin1(rate.Name), int(rate.Code));
    RateBox->setCurrentIndex(kConverterRateCount - 1);
    Button1 = new QPushButton(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(RateBox, 0, 1);
    grid->addWidget(Button1, 1, 1);
    StatusLabel = new QLabel(this);
    StatusLabel->setWordWrap(true);
    // Room for the longest message, so the window is tall enough before the first one comes (a
    // shown dialog does not grow for a wrapped label).
    StatusLabel->setMinimumHeight(StatusLabel->fontMetrics().lineSpacing() * 3);
    StatusLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    StatusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(StatusLabel, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    setWindowTitle(ConverterModel(Kind) + QStringLiteral(" Configurator"));
    actExit = new QAction(this);
    actExit->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(actExit);
    connect(actExit, &QAction::triggered, this, &TCustomConvCfgDlg::actExitExecute);
    connect(Button1, &QPushButton::clicked, this, &TCustomConvCfgDlg::Button1Click);
    setMinimumWidth(360);
    UpdateLanguage();
    FitCaption();
}

void TCustomConvCfgDlg::UpdateLanguage() {
    Label1->setText(Texts().DeviceBaudRate);
    Button1->setText(Texts().Apply);
    ShowStatus();
}

void TCustomConvCfgDlg::Button1Click() {
    if (RateBox->currentIndex() < 0)
        return;
    FSentCode = quint8(RateBox->currentData().toUInt());
    FSentRate = RateBox->currentText();
    FFailure.clear();
    if (!FAP || !FAP->Active()) {
        FStatus = TStatus::NotSent;
        FFailure = Texts().NoConnection;
    } else if (SendConverterCode(*FAP, FSentCode)) {
        FStatus = TStatus::Sent;
    } else {
        FStatus = TStatus::NotSent;
        FFailure = FAP->LastError(); // empty: said in the language of the moment by ShowStatus
    }
    ShowStatus();
}

void TCustomConvCfgDlg::ShowStatus() {
    const TConvCfgLanguage& t = Texts();
    switch (FStatus) {
    case TStatus::None:
        StatusLabel->clear();
        break;
    case TStatus::Sent:
        StatusLabel->setText(t.CodeSent.arg(FSentCode).arg(FSentRate, ConverterModel(FKind)));
        break;
    case TStatus::NotSent:
        StatusLabel->setText(t.CodeNotSent.arg(FFailure.isEmpty() ? t.LineRefused : FFailure));
        break;
    }
}

void TCustomConvCfgDlg::actExitExecute() {
    accept();
}

void TCustomConvCfgDlg::FitCaption() {
    // The captions are long model names: the window is made wide enough to show them whole.
    setMinimumWidth(qMax(360, fontMetrics().horizontalAdvance(windowTitle()) + 160));
}

TConvCfgDlg::TConvCfgDlg(TAccessPoint* AP, QWidget* parent)
    : TCustomConvCfgDlg(TConverterKind::Single, AP, parent) {
    FitCaption();
}

TConvCfgDoubleDlg::TConvCfgDoubleDlg(TAccessPoint* AP, QWidget* parent)
    : TCustomConvCfgDlg(TConverterKind::Double, AP, parent) {
    FitCaption();
}

TConvCfgRepeaterDlg::TConvCfgRepeaterDlg(TAccessPoint* AP, QWidget* parent)
    : TCustomConvCfgDlg(TConverterKind::Repeater, AP, parent) {
    FitCaption();
}

void ConnectConverterActions(QAction* actRS232LANRS485, QAction* actConvCfgDouble, QAction* actCfgRepeater,
                             std::function<TAccessPoint*()> CurrentAP, QWidget* Parent) {
    QObject::connect(actRS232LANRS485, &QAction::triggered, Parent, [CurrentAP, Parent] {
        TConvCfgDlg dlg(CurrentAP(), Parent);
        dlg.exec();
    });
    QObject::connect(actConvCfgDouble, &QAction::triggered, Parent, [CurrentAP, Parent] {
        TConvCfgDoubleDlg dlg(CurrentAP(), Parent);
        dlg.exec();
    });
    QObject::connect(actCfgRepeater, &QAction::triggered, Parent, [CurrentAP, Parent] {
        TConvCfgRepeaterDlg dlg(CurrentAP(), Parent);
        dlg.exec();
    });
}
