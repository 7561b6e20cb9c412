// SPDX-License-Identifier: MIT
// A print job on the PDF file printer of a temporary folder, read back after it ends.
#pragma once

#include "kit/print/pdf_output.h"
#include "kit/print/printer_catalog.h"
#include "print/print_state.h"
#include "print/support/pdf_words.h"
#include "print/t_printer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace bora::test {

class PrintFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_pdf = m_dir.filePath(QStringLiteral("out.pdf"));
        kit::setDefaultPrinterName(kit::kPdfPrinterName);
        kit::setPdfOutputFile(m_pdf);
        print::setPrintMargin(5);
        print::SETPROW(0);
        print::PFEED(1);
    }
    void TearDown() override
    {
        // BORA_KEEP_PDF=<folder> keeps each test's printout there for a person to look at.
        if (const QString keep = qEnvironmentVariable("BORA_KEEP_PDF"); !keep.isEmpty() && QFile::exists(m_pdf)) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            const QString name = QStringLiteral("%1/%2.%3.pdf").arg(keep, info->test_suite_name(), info->name());
            QFile::remove(name);
            QFile::copy(m_pdf, name);
        }
        kit::setPdfOutputFile({});
        kit::setDefaultPrinterName({});
        print::SETPROW(0);
        print::PFEED(1);
    }

    // A job on the PDF printer with its first page started.
    std::unique_ptr<print::TPrinter> startJob(const std::string& name = "Prova")
    {
        auto job = std::make_unique<print::TPrinter>(name, false, false);
        job->StartPage();
        return job;
    }
    // Ends the page and the job, and reads the file back.
    PdfDocument finish(print::TPrinter& job)
    {
        job.EndPage();
        job.End();
        return readPdf(m_pdf);
    }
    double rowHeight(const print::TPrinter& job) const { return job.nVertRes() / 66.0; }

    QTemporaryDir m_dir;
    QString m_pdf;
};

} // namespace bora::test
