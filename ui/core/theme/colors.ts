import type { MantineColorsTuple } from '@mantine/core';

/**
 * The product's colour scales. Each lists the design shades 50, 100, 200, …,
 * 900 (ten values, lightest first), which become the component kit's indices
 * 0–9; the design's extra 25 and 950 shades are left out of every scale alike,
 * so index 6 is always shade 600 (primary #004790).
 */
// prettier-ignore
export const colorScales = {
  primary: ['#E6EEF7', '#CCDDEF', '#99BBDF', '#6699CF', '#3377BF', '#0055AF', '#004790', '#003D7A', '#003366', '#002952'],
  gold: ['#FDF8E9', '#FAF0D3', '#F5E1A7', '#F0D27B', '#E5BC55', '#D4A84B', '#B8923F', '#9A7A35', '#7C622A', '#5E4A20'],
  warning: ['#FFFAEB', '#FEF0C7', '#FEDF89', '#FEC84B', '#FDB022', '#F79009', '#DC6803', '#B54708', '#93370D', '#7A2E0E'],
  success: ['#ECFDF3', '#D1FADF', '#A6F4C5', '#6CE9A6', '#32D583', '#12B76A', '#039855', '#027A48', '#05603A', '#054F31'],
  danger: ['#FEF3F2', '#FEE4E2', '#FECDCA', '#FDA29B', '#F97066', '#F04438', '#D92D20', '#B42318', '#912018', '#7A271A'],
  gray: ['#F5F5F5', '#E9EAEB', '#D5D7DA', '#D0D5DD', '#667085', '#717680', '#535862', '#252B37', '#1D2939', '#181D27'],
  // The kit draws its dark-scheme surfaces from this scale (text 0, dimmed 2, borders 4, inputs 6, body 7):
  // the dark theme's navy tokens, so inputs and lists do not come out neutral grey on navy.
  dark: ['#EAF1FA', '#C4D2E4', '#8CA1BC', '#5F7593', '#2B4263', '#213551', '#14243C', '#0E1C30', '#0A1626', '#061020'],
} satisfies Record<string, MantineColorsTuple>;

export type ProductColor = keyof typeof colorScales;
