#pragma once

// A generator processor without link endpoint and its editor, built as a host would build them.
#include "generator/editor/TessarinKovoEditor.h"
#include "unit/processor/ProcessorTestHost.h"

#include <functional>
#include <memory>

namespace kovo_editor_test
{
struct EditorRig
{
    explicit EditorRig (juce::AudioProcessor::WrapperType type = juce::AudioProcessor::wrapperType_VST3,
                        const std::function<void (TessarinKovoProcessor&)>& beforeEditor = {})
        : processor (processor_test::makeProcessor (type))
    {
        if (beforeEditor)
            beforeEditor (*processor);
        editor = std::make_unique<TessarinKovoEditor> (*processor);
    }

    ~EditorRig()
    {
        editor.reset();
        processor.reset();
    }

    TessarinKovoEditor& e() { return *editor; }

    static void pump (int ms = 20) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    std::unique_ptr<TessarinKovoProcessor> processor;
    std::unique_ptr<TessarinKovoEditor> editor;
};
} // namespace kovo_editor_test
