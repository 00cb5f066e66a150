#include "ErrorBox.h"

#include <QGuiApplication>
#include <QMessageBox>

void ShowErrorBox(QWidget* parent, const std::exception& error) {
    QMessageBox::critical(parent, QGuiApplication::applicationDisplayName(),
                          QString::fromLocal8Bit(error.what()));
}
