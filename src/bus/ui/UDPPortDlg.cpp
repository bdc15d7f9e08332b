#include "bus/ui/UDPPortDlg.h"

#include "localization/CommonWordsLanguage.h"
#include "localization/LanguageTables.h"

#include "platform/ui/DialogButtons.h"
#include "platform/ui/DialogTitle.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

TUDPPortDlg::TUDPPortDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("UDPPortDlg"));
    setModal(true);
    edtHost = new QLineEdit(this);
    edtRemoutePort = new QLineEdit(this);
    cbUseLocalPort = new QCheckBox(this);
    edtLocalPort = new QLineEdit(this);
    edtTimeout = new QLineEdit(this);
    OkBtn = new QPushButton(this);
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    FForm = new QFormLayout;
    FForm->addRow(QStringLiteral("-"), edtHost);
    FForm->addRow(QStringLiteral("-"), edtRemoutePort);
    FForm->addRow(QString(), cbUseLocalPort);
    FForm->addRow(QStringLiteral("-"), edtLocalPort);
    FForm->addRow(QStringLiteral("-"), edtTimeout);
    LayOutWithButtons(this, FForm, OkBtn, CancelBtn);
    connect(OkBtn, &QPushButton::clicked, this, &TUDPPortDlg::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    UpdateLanguage();
}

void TUDPPortDlg::UpdateLanguage() {
    const TUdpConnectionLanguage& t = UdpConnectionLanguage().Texts(CurrentLanguage());
    setWindowTitle(t.SettingsCaption);
    const QString labels[] = {t.SettingsHost, t.SettingsRemotePort, QString(), t.SettingsLocalPort,
                              t.SettingsTimeout};
    for (int row = 0; row < 5; ++row)
        if (QLayoutItem* item = FForm->itemAt(row, QFormLayout::LabelRole))
            if (auto* label = qobject_cast<QLabel*>(item->widget()))
                label->setText(labels[row]);
    cbUseLocalPort->setText(t.SettingsUseLocalPort);
    OkBtn->setText(Words().Ok);
    CancelBtn->setText(Words().Cancel);
    FitToTitle(this);
}

void TUDPPortDlg::Load(const TUdpSettingsValues& Values) {
    FValues = Values;
    edtHost->setText(Values.Host);
    edtRemoutePort->setText(QString::number(Values.RemoutePort));
    cbUseLocalPort->setChecked(Values.UseLocalPort);
    edtLocalPort->setText(QString::number(Values.LocalPort));
    edtTimeout->setText(QString::number(Values.Timeout));
}

QString TUDPPortDlg::Store(TUdpSettingsValues& Values) const {
    const TUdpConnectionLanguage& t = UdpConnectionLanguage().Texts(CurrentLanguage());
    auto number = [](const QLineEdit* edit, int lo, int hi, int& out) {
        bool ok = false;
        out = edit->text().trimmed().toInt(&ok);
        return ok && out >= lo && out <= hi;
    };
    int remote = 0, local = 0, timeout = 0;
    if (edtHost->text().trimmed().isEmpty())
        return t.MsgHostEmpty;
    if (!number(edtRemoutePort, 0, 65535, remote))
        return t.MsgRemotePortRange;
    if (!number(edtLocalPort, 0, 65535, local))
        return t.MsgLocalPortRange;
    if (!number(edtTimeout, kMinTimeout, kMaxTimeout, timeout))
        return t.MsgTimeoutRange.arg(kMinTimeout).arg(kMaxTimeout);
    Values.Host = edtHost->text().trimmed();
    Values.RemoutePort = remote;
    Values.UseLocalPort = cbUseLocalPort->isChecked();
    Values.LocalPort = local;
    Values.Timeout = timeout;
    return {};
}

void TUDPPortDlg::OkBtnClick() {
    TUdpSettingsValues values = FValues;
    const QString error = Store(values);
    if (!error.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), error);
        return;
    }
    FValues = values;
    accept();
}

bool TUDPPortDlg::Execute(TUdpSettingsValues& Values) {
    UpdateLanguage();
    Load(Values);
    if (exec() != QDialog::Accepted)
        return false;
    Values = FValues;
    return true;
}
