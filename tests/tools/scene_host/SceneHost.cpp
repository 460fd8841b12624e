// Shows one registered scene in a borderless window at the screen's origin, so that screen and
// component coordinates agree for the input events and screenshots of the window tests.
//   tessarin_scene_host --scene NAME [--theme Dark|Light] [--key value ...]
// Prints "ready W H" once the window shows; each line read from standard input is a command for the
// scene ("reply <text>"); the program quits when standard input closes or on the command "quit".
#include "tools/scene_host/SceneRegistry.h"

#include <iostream>
#include <thread>

namespace
{
class SceneHostApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Tessarin Scene Host"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        const auto args = getCommandLineParameterArray();
        for (int i = 0; i < args.size(); ++i)
        {
            if (! args[i].startsWith ("--"))
                continue;
            const auto key = args[i].substring (2);
            const bool hasValue = i + 1 < args.size() && ! args[i + 1].startsWith ("--");
            context.args.set (key, hasValue ? args[++i] : juce::String ("1"));
        }
        const auto sceneName = context.args["scene"];
        context.themeName = context.args["theme"].isNotEmpty() ? context.args["theme"] : juce::String ("Dark");
        context.scheme = context.themeName == "Light" ? ColorScheme::builtInLight() : ColorScheme::builtInDark();

        const auto* factory = SceneRegistry::find (sceneName);
        if (factory == nullptr)
        {
            context.emit ("error unknown scene '" + sceneName + "'; known: " + SceneRegistry::names().joinIntoString (" "));
            setApplicationReturnValue (2);
            quit();
            return;
        }
        content = (*factory) (context);
        if (content == nullptr)
        {
            context.emit ("error scene '" + sceneName + "' made nothing");
            setApplicationReturnValue (2);
            quit();
            return;
        }

        // A bare desktop component: no frame, so its top-left pixel is the screen's.
        content->setName ("Tessarin Scene " + sceneName);
        content->setOpaque (true);
        content->setTopLeftPosition (0, 0);
        content->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        content->setVisible (true);
        content->toFront (true);

        reader = std::thread ([this] { readCommands(); });
        reader.detach();
        announceWhenShown (0);
    }

    void shutdown() override
    {
        content.reset();
    }

    void systemRequestedQuit() override { quit(); }

private:
    // The first paint has happened once the peer is showing and a few message-loop turns went by.
    void announceWhenShown (int attempt)
    {
        if (content != nullptr && content->isShowing() && content->getPeer() != nullptr && attempt >= 10)
        {
            context.emit ("ready " + juce::String (content->getWidth()) + " " + juce::String (content->getHeight()));
            return;
        }
        juce::Timer::callAfterDelay (30, [this, attempt] { announceWhenShown (attempt + 1); });
    }

    void readCommands()
    {
        std::string line;
        while (std::getline (std::cin, line))
        {
            const auto text = juce::String (line).trim();
            juce::MessageManager::callAsync ([this, text] { runCommand (text); });
        }
        juce::MessageManager::callAsync ([] { quit(); });
    }

    void runCommand (const juce::String& text)
    {
        if (text == "quit")
        {
            quit();
            return;
        }
        const auto words = juce::StringArray::fromTokens (text, " ", "\"");
        if (words.isEmpty())
            return;
        if (words[0] == "size" && content != nullptr)
        {
            context.emit ("reply " + juce::String (content->getWidth()) + " " + juce::String (content->getHeight()));
            return;
        }
        const auto& handler = context.getCommandHandler();
        context.emit ("reply " + (handler ? handler (words) : juce::String ("no handler")));
    }

    SceneContext context;
    std::unique_ptr<juce::Component> content;
    std::thread reader;
};
} // namespace

START_JUCE_APPLICATION (SceneHostApplication)
