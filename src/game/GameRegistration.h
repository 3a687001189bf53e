#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers every game component, record and enum with the registry, so that scenes and
// templates under assets/ can name them. Call once at start-up, after the platform's own.
void RegisterGameComponents(engine::ComponentRegistry& registry);

// The families, each in its own file beside the components it registers.
void RegisterBoardPlayComponents(engine::ComponentRegistry& registry);        // board/BoardPlayRegistration.cpp
void RegisterRoutesAndBoardsComponents(engine::ComponentRegistry& registry);  // board/RoutesAndBoardsRegistration.cpp
void RegisterEconomyComponents(engine::ComponentRegistry& registry);          // economy/EconomyRegistration.cpp
void RegisterBonusComponents(engine::ComponentRegistry& registry);            // bonus/BonusRegistration.cpp
void RegisterHudComponents(engine::ComponentRegistry& registry);              // hud/HudRegistration.cpp
void RegisterChallengeComponents(engine::ComponentRegistry& registry);        // challenge/ChallengeRegistration.cpp
