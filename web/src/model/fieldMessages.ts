// What a number field says at its side about text it does not take.
export const NOT_A_NUMBER = 'Not a number';
export const NUMBER_TOO_LARGE = 'Number too large';
export const wholeNumberRange = (lowest: number, highest: number) => `Whole number from ${lowest} to ${highest}`;
