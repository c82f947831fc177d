// Palmora effect catalogue: the compound effects that only move, animate and sound, and the tint
// tables the coloured effects share.
//
// Kinds stepped here: the sparks a rocket leaves (FX_ROCKET_SPARK), the flash where a five-bomb
// fires its rockets (FX_ROCKET_LAUNCH), the explosion where a rocket lands (FX_ROCKET_BLAST), the big
// blast of a defeated zombie (FX_BIG_BLAST, its scale kept in vx) and the splinters of a broken side
// wall (FX_WOOD_PART). The kinds that act on the board or on customers live with the subsystems they
// act on and hand in their own rules.
//
// Tints: a tint multiplies the drawing colour component by component for one drawing. The glow
// table colours pofs and trails by glow colour c; the time-management table colours deliveries,
// trails and shot balls by item colour 1..6. Anything outside a table tints to black.
//
// Depends on: the particle table, its images and its rule hook; the sound helpers; the canvas size;
// the effect text's sparkle hook and the popup state that holds the sparkles back.
#pragma once

struct EffectTint {
  float red, green, blue;
};
EffectTint glowTintOf(int c);
EffectTint tmTintOf(int colour);
// Multiplies the drawing colour in force by the tint; the effect pass puts the colour back.
void applyEffectTint(const EffectTint& tint);

// The rules of the kinds above, one step of particle i each.
void rocketSparkRule(int i, float baseAlpha);
void rocketLaunchRule(int i, float baseAlpha);
void rocketBlastRule(int i, float baseAlpha);
void bigBlastRule(int i, float baseAlpha);
void woodPartRule(int i, float baseAlpha);

// The sparkles effect text throws as its glyphs pop in (the routine effectGlyphSparkle calls).
void throwGlyphSparkle(float x, float y, int age, int variant);

// Hands the rules of this catalogue and of the coins to the effect pass, and the glyph sparkles to
// the effect text; start-up calls it once.
void registerEffectCatalogue();
